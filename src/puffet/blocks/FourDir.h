#pragma once

#include "puffet/base/PuffetBlock.h"

#include <string>

namespace puffet::blocks {

// The basic loose block: at rest and unheld it slides toward gravity, on either axis. Leaving the
// level by more than a tile removes it.
class FourDir : public PuffetBlock {
public:
    explicit FourDir(std::string className = "puffet.blocks.FourDir");

    void updatePos() override;
    // "block_hits" when it was moving and the other body is no one-way block.
    void onCol(zarn::BroadcastEvent& message) override;
    // "block_moves" at the start of a slide.
    void setVecX(double v) override;
    void setVecY(double v) override;
    void initGfx() override { initGfxRect(spriteName); }

private:
    void _dieIfOutOfBounds();
};

} // namespace puffet::blocks
