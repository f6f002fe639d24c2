/*
 * Supplies animated pictures with frames and frame lists: load calls the picture's own
 * loadTextureMap with the shared sheet and atlas, and that method can use cutWithPrefix to fill
 * its frames map.
 */
#include "puffet/sprites/AnimationFrames.h"

#include "puffet/Assets.h"
#include "zarn2D/rendering/SharedRegions.h"

#include <iostream>
#include <vector>

namespace puffet::sprites {

void AnimationFrames::load(zarn::rendering::AnimatedBitmap& animation) {
    if (Assets::animSheet && Assets::tmAnim) {
        animation.loadTextureMap(*Assets::animSheet, *Assets::tmAnim);
        return;
    }
    // The flag is static, so one message covers all pictures built without a sheet during the run.
    static bool reported = false;
    if (!reported) std::cerr << "Animations: no animation sheet; animated objects show nothing\n";
    reported = true;
}

void AnimationFrames::cutWithPrefix(zarn::rendering::AnimatedBitmap& animation,
                                    const platform::BitmapData& sheet,
                                    const zarn::rendering::TextureMap& atlas, const std::string& prefix) {
    atlas.eachWithPrefix(prefix, [&](const std::string& key, const platform::Rectangle& rect) {
        // Assigning by key adds to the map without clearing it, so a picture can call this once
        // per prefix.
        animation.frames[key] = zarn::rendering::SharedRegions::cut(sheet, rect);
    });
}

std::shared_ptr<zarn::rendering::FrameSequence> AnimationFrames::numbered(const std::string& prefix,
                                                                          int count) {
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) {
        // Pads numbers below ten: 9 ends in "09" and 10 in "10". A count of 0 gives an empty
        // sequence.
        names.push_back(prefix + (n < 10 ? "0" : "") + std::to_string(n));
    }
    return std::make_shared<zarn::rendering::FrameSequence>(std::move(names));
}

} // namespace puffet::sprites
