#pragma once

#include "puffet/blocks/FourDir.h"

namespace puffet::blocks {

// A four-way loose block drawn as one picture: the second character caged.
class VavizInCage : public FourDir {
public:
    VavizInCage() : FourDir("puffet.blocks.VavizInCage") {}

    void initGfx() override;
};

} // namespace puffet::blocks
