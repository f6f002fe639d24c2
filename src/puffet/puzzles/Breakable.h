#pragma once

#include "puffet/base/PuffetBlock.h"

namespace puffet::puzzles {

// A fixed block that stops every mover but the invincible character and the invincible loose block,
// which pass into it and smash it. Not solid, so resting blocks and enemies do not feel it beside them.
class Breakable : public PuffetBlock {
public:
    Breakable();
};

} // namespace puffet::puzzles
