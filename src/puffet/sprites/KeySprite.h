#pragma once

#include "zarn2D/rendering/AnimatedBitmap.h"

#include <string>

namespace puffet::sprites {

// The key's animation: "default" shows the key at rest; "landUp", "landDown", "landLeft" and
// "landRight" are its five-frame bounce against the side it landed on, ending at rest again.
class KeySprite : public zarn::rendering::AnimatedBitmap {
public:
    // The art name ("keyA") prefixes every frame it shows.
    explicit KeySprite(std::string name);

    const std::string spriteName;

    void loadTextureMap(const platform::BitmapData& sheet, const zarn::rendering::TextureMap& atlas) override;
};

} // namespace puffet::sprites
