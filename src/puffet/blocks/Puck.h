#pragma once

#include "puffet/blocks/FourDir.h"

namespace puffet::blocks {

// A four-way loose block under its own class name.
class Puck : public FourDir {
public:
    Puck() : FourDir("puffet.blocks.Puck") {}
};

} // namespace puffet::blocks
