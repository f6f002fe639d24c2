#pragma once

#include "puffet/base/PuffetBlock.h"

#include <string>

namespace puffet::blocks {

// A loose block that slides only left and right, with gravity; under a vertical gravity it stays put.
class Lr : public PuffetBlock {
public:
    explicit Lr(std::string className = "puffet.blocks.Lr");

    void updatePos() override;
    // "block_hits" on any collision while moving.
    void onCol(zarn::BroadcastEvent& message) override;
    // "block_moves" at the start of a horizontal slide.
    void setVecX(double v) override;
    void initGfx() override { initGfxRect(spriteName); }
};

} // namespace puffet::blocks
