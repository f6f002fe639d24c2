#pragma once

#include "puffet/blocks/GravityBar.h"

namespace puffet::blocks {

// A pendulum three tiles long hanging from its anchor tile toward gravity: it covers the anchor and the
// two tiles beyond it on the gravity side, whatever its placed size. Its first step shows a frame for
// the first time, so a character under a new level's swinger is crushed at once.
class Swinger : public GravityBar {
public:
    Swinger();

    // The placement, every step; the swinger never slides.
    void updatePos() override { _place(); }
    // The placement replaces the start of a fall.
    void respondGravity() override { _place(); }
    // The picture, and the anchor kept as the rest rectangle.
    void initGfx() override;

protected:
    std::optional<platform::Rectangle> _placement(int gravity) const override;
};

} // namespace puffet::blocks
