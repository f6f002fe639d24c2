#pragma once

#include "puffet/base/PuffetBlock.h"

#include <string>

namespace puffet::blocks {

// A loose block that slides against gravity, only left and right, silently; it may leave the level.
class LrReversed : public PuffetBlock {
public:
    explicit LrReversed(std::string className = "puffet.blocks.LrReversed");

    void updatePos() override;
    void initGfx() override { initGfxRect(spriteName); }
};

} // namespace puffet::blocks
