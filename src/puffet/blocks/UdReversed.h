#pragma once

#include "puffet/base/PuffetBlock.h"

#include <string>

namespace puffet::blocks {

// A loose block that slides against gravity, only up and down, silently; it may leave the level.
class UdReversed : public PuffetBlock {
public:
    explicit UdReversed(std::string className = "puffet.blocks.UdReversed");

    void updatePos() override;
    void initGfx() override { initGfxRect(spriteName); }
};

} // namespace puffet::blocks
