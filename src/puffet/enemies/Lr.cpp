/*
 * Hands Bouncer this enemy's type name and the false that picks sideways sliding.
 */
#include "puffet/enemies/Lr.h"

namespace puffet::enemies {

Lr::Lr() : Bouncer("puffet.enemies.Lr", false) {}

} // namespace puffet::enemies
