#pragma once

#include "zarn2D/rendering/AnimatedBitmap.h"

#include <string>

namespace puffet::puzzles {

// The exit's animation: "appear" (14 frames) opens it, "spin" (19 frames) loops while it is open. A new
// one shows the closed exit: frame 0 of "appear", stopped.
class ExitSprite : public zarn::rendering::AnimatedBitmap {
public:
    explicit ExitSprite(std::string spriteName);

    const std::string spriteName; // "ExitDown", "ExitUp", "ExitLeft" or "ExitRight"

    // Only the animation sheet's frames whose key begins with spriteName.
    void loadTextureMap(const platform::BitmapData& sheet, const zarn::rendering::TextureMap& atlas) override;
};

} // namespace puffet::puzzles
