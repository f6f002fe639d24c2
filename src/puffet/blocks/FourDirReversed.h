#pragma once

#include "puffet/base/PuffetBlock.h"

#include <string>

namespace puffet::blocks {

// A loose block that slides against gravity, on either axis, silently; it may leave the level.
class FourDirReversed : public PuffetBlock {
public:
    explicit FourDirReversed(std::string className = "puffet.blocks.FourDirReversed");

    void updatePos() override;
    void initGfx() override { initGfxRect(spriteName); }
};

} // namespace puffet::blocks
