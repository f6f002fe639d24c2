#pragma once

#include "zarn2D/rendering/AnimatedBitmap.h"

#include <string>

namespace puffet::sprites {

// The picture of the rising traps: for each side a trap can face ("Up", "Down", "Left", "Right"), a
// "show" sequence that raises its spikes (frames 2 to 4) and a "hide" one that lowers them (frames 5
// and 1). It has no default sequence: nothing shows until the first show or hide.
class RiserSprite : public zarn::rendering::AnimatedBitmap {
public:
    std::function<void()> keepState() override;
    RiserSprite();

    std::string dir = "Down"; // the side the trap faces

    // Plays that sequence for `dir` once and holds its last frame.
    void show();
    void hide();
    // Only the animation sheet's "riser" frames.
    void loadTextureMap(const platform::BitmapData& sheet, const zarn::rendering::TextureMap& atlas) override;
};

} // namespace puffet::sprites
