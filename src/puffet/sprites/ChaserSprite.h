#pragma once

#include "zarn2D/rendering/AnimatedBitmap.h"

#include <string>

namespace puffet::sprites {

// The chaser's picture: per side it stands, crouches, leaps and lands ("standDown", "crouchLeft",
// "moveUp", "landRight"), and it dies ("die", or "dieUp" and the like after its leap). It has no default
// sequence and shows nothing until one plays. Every sequence started puts it back on the chaser's tile.
class ChaserSprite : public zarn::rendering::AnimatedBitmap {
public:
    std::function<void()> keepState() override;
    ChaserSprite();

    std::string dir = "Down"; // the side it faces, as the chaser last set it

    void loadTextureMap(const platform::BitmapData& sheet, const zarn::rendering::TextureMap& atlas) override;
    void playSequence(const std::string& name) override;
};

} // namespace puffet::sprites
