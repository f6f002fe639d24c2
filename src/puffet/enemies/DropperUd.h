#pragma once

#include "puffet/base/PuffetEnemy.h"

namespace puffet::enemies {

// An enemy that slides after the character while it moves in the enemy's column on the gravity side
// (gravity up or down only), less than eight tiles away. Lasers kill it.
class DropperUd : public PuffetEnemy {
public:
    DropperUd();

    void updatePos() override;
};

} // namespace puffet::enemies
