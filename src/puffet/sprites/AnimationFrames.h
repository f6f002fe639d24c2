#pragma once

#include "platform/BitmapData.h"
#include "zarn2D/rendering/AnimatedBitmap.h"
#include "zarn2D/rendering/FrameSequence.h"
#include "zarn2D/rendering/TextureMap.h"

#include <memory>
#include <string>

namespace puffet::sprites {

// What the animated pictures of level objects share: their frames come from the animation sheet.
class AnimationFrames {
public:
    // Runs the animation's loadTextureMap on the animation sheet; reported once when there is none.
    static void load(zarn::rendering::AnimatedBitmap& animation);
    // Only the atlas regions whose key begins with the prefix, as the animation's frames (shared).
    static void cutWithPrefix(zarn::rendering::AnimatedBitmap& animation, const platform::BitmapData& sheet,
                              const zarn::rendering::TextureMap& atlas, const std::string& prefix);
    // The frames prefix + "01" to prefix + count, numbered with two digits.
    static std::shared_ptr<zarn::rendering::FrameSequence> numbered(const std::string& prefix, int count);
};

} // namespace puffet::sprites
