#pragma once

#include "puffet/enemies/RisingTrap.h"

namespace puffet::enemies {

// The rising trap that stands like a wall: raised, it stops what runs into it, and the character dies
// on touching it. Lasers do not harm it. It faces the first wall beside it, looked for up, down, left,
// then right, when built and at every hard landing of the character.
class Riser : public RisingTrap {
public:
    // 38 (or none) builds it raised, any other code lowered.
    explicit Riser(int direction = 38);

    // The enemy's frame step; the first one also faces again, now that the whole level is built.
    void updatePos() override;

protected:
    void _face() override;

private:
    bool _facedWholeLevel = false;
};

} // namespace puffet::enemies
