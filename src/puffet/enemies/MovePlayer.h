#pragma once

#include "puffet/base/PuffetEnemy.h"

#include <string>

namespace puffet::enemies {

// An enemy that slides with the arrows that move the character, every frame it is still. It has no
// cycle, so the character's landings do not move it.
class MovePlayer : public PuffetEnemy {
public:
    MovePlayer();

    void updatePos() override;
    void updateFace_standing() override;

protected:
    explicit MovePlayer(std::string className);
};

} // namespace puffet::enemies
