#pragma once

#include "puffet/blocks/Wall.h"

namespace puffet::puzzles {

// A wall that the second character (and its mirrored twin) passes through.
class VavizOnly : public blocks::Wall {
public:
    VavizOnly();
};

} // namespace puffet::puzzles
