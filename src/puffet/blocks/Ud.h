#pragma once

#include "puffet/base/PuffetBlock.h"

#include <string>

namespace puffet::blocks {

// A loose block that slides only up and down, with gravity; under a sideways gravity it stays put.
class Ud : public PuffetBlock {
public:
    explicit Ud(std::string className = "puffet.blocks.Ud");

    void updatePos() override;
    // "block_hits" on any collision while moving.
    void onCol(zarn::BroadcastEvent& message) override;
    // "block_moves" at the start of a vertical slide.
    void setVecY(double v) override;
    void initGfx() override { initGfxRect(spriteName); }
};

} // namespace puffet::blocks
