/*
 * Makes the rising trap a field and lets lasers kill it.
 */
#include "puffet/enemies/Flipper.h"

namespace puffet::enemies {

Flipper::Flipper(int direction) : RisingTrap("puffet.enemies.Flipper", direction) {
    _colType = zarn::ColType::FIELD;
    _diesByLasers();
}

} // namespace puffet::enemies
