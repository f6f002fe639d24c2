#pragma once

#include "puffet/blocks/Wall.h"

namespace puffet::puzzles {

class NoBlockField : public blocks::Wall {
public:
    // A wall for every mover but the character.
    NoBlockField();

    void initGfx() override { initGfxRect("PuffetOnly"); }
    // The stage's re-check of its movement block: nothing to undo here.
    void validate() {}
    // Blocks the character's arrow moves (the stage's flag).
    void invalidate(zarn::ZarnObj* body = nullptr);
};

} // namespace puffet::puzzles
