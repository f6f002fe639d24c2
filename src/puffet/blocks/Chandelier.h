#pragma once

#include "puffet/blocks/FourDir.h"

namespace puffet::blocks {

// A four-way loose block drawn as one picture hanging half a tile above its body.
class Chandelier : public FourDir {
public:
    Chandelier() : FourDir("puffet.blocks.Chandelier") {}

    void initGfx() override;
};

} // namespace puffet::blocks
