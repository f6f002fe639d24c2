/*
 * Hands Bouncer this enemy's type name and the true that picks vertical sliding.
 */
#include "puffet/enemies/Ud.h"

namespace puffet::enemies {

Ud::Ud() : Bouncer("puffet.enemies.Ud", true) {}

} // namespace puffet::enemies
