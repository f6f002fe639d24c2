#pragma once

#include "puffet/blocks/FourDir.h"

namespace puffet::puzzles {

// A four-way loose block under its own class name.
class PairBlock : public blocks::FourDir {
public:
    PairBlock() : FourDir("puffet.puzzles.PairBlock") {}
};

} // namespace puffet::puzzles
