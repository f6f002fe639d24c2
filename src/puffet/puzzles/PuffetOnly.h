#pragma once

#include "puffet/base/PuffetBlock.h"

namespace puffet::puzzles {

// A wall that the first character (and its mirrored twin) passes through.
class PuffetOnly : public PuffetBlock {
public:
    PuffetOnly();
};

} // namespace puffet::puzzles
