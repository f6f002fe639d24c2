#pragma once

#include "puffet/enemies/RisingTrap.h"

namespace puffet::enemies {

// The rising trap that stops nothing: raised, the character and blocks move into it (and the character
// dies there), and a laser beam over it kills it. It always faces down.
class Flipper : public RisingTrap {
public:
    // 38 (or none) builds it raised, any other code lowered.
    explicit Flipper(int direction = 38);
};

} // namespace puffet::enemies
