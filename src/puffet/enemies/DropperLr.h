#pragma once

#include "puffet/base/PuffetEnemy.h"

namespace puffet::enemies {

// An enemy that slides after the character while it moves in the enemy's row on the gravity side
// (gravity left or right only), less than eight tiles away. Lasers kill it.
class DropperLr : public PuffetEnemy {
public:
    DropperLr();

    void updatePos() override;
};

} // namespace puffet::enemies
