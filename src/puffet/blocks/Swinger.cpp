/*
 * Gives the bar a frame and a three-tile rectangle for each gravity key, worked out from the
 * anchor; a key outside the four yields no placement.
 */
#include "puffet/blocks/Swinger.h"

#include "puffet/Config.h"
#include "puffet/base/PuffetStage.h"

namespace puffet::blocks {

Swinger::Swinger()
    : GravityBar("puffet.blocks.Swinger", {{{Config::gameKey_W, "SwingerUp"},
                                            {Config::gameKey_A, "SwingerLeft"},
                                            {Config::gameKey_S, "SwingerDown"},
                                            {Config::gameKey_D, "SwingerRight"}}}) {}

void Swinger::initGfx() {
    GravityBar::initGfx();
    initPos();
}

std::optional<platform::Rectangle> Swinger::_placement(int gravity) const {
    const double t = PuffetStage::_tileWidth;
    // Rectangles start at their top left corner, so W and A shift back two tiles to keep the
    // anchor covered. With t = 32 and initY = 320, W spans 256 to 352 and S spans 320 to 416.
    if (gravity == Config::gameKey_W) return platform::Rectangle{initX, initY - 2 * t, t, 3 * t};
    if (gravity == Config::gameKey_A) return platform::Rectangle{initX - 2 * t, initY, 3 * t, t};
    if (gravity == Config::gameKey_S) return platform::Rectangle{initX, initY, t, 3 * t};
    if (gravity == Config::gameKey_D) return platform::Rectangle{initX, initY, 3 * t, t};
    return std::nullopt;
}

} // namespace puffet::blocks
