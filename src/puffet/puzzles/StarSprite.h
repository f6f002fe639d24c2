#pragma once

#include "zarn2D/rendering/AnimatedBitmap.h"

#include <string>

namespace puffet::puzzles {

// The egg's animation: "spin" (32 frames) looping, started at a random frame so that the eggs of a
// level turn out of step.
class StarSprite : public zarn::rendering::AnimatedBitmap {
public:
    // The argument is ignored.
    explicit StarSprite(const std::string& ignored = "");

    const std::string spriteName = "egg";

    void loadTextureMap(const platform::BitmapData& sheet, const zarn::rendering::TextureMap& atlas) override;
};

} // namespace puffet::puzzles
