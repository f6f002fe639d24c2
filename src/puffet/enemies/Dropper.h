#pragma once

#include "puffet/base/PuffetEnemy.h"

namespace puffet::enemies {

// An enemy that hangs from a wall on the side away from gravity and drops on the character. When the
// sliding character comes within eight tiles below it (on the gravity side, in its column or row), it
// looks down that line tile by tile; when the character is the first thing there, the character dies
// and the Dropper slides after it. Between looks, and after every hard landing, it waits ten frames.
// Lasers do not harm it.
class Dropper : public PuffetEnemy {
public:
    Dropper();

    // The look toward the character (when not waiting), then the enemy's frame step.
    void updatePos() override;
    // The look toward a direction and the drop; from stillness only. Any other code only restarts the wait.
    void respondString(int direction) override;
    // Hangs from a wall opposite gravity, else stands against anything of sticksTo (or while the
    // character is held by a grab field or pipe, or on a grab field itself), else falls.
    void updateFace_standing() override;
};

} // namespace puffet::enemies
