/*
 * Registers a resting sequence and four landing bounces, all named from spriteName, and starts at
 * rest.
 */
#include "puffet/sprites/KeySprite.h"

#include "puffet/sprites/AnimationFrames.h"

#include <memory>
#include <vector>

namespace puffet::sprites {

KeySprite::KeySprite(std::string name) : spriteName(std::move(name)) {
    // Loading calls loadTextureMap below, which reads spriteName; the initializer list has already
    // set it by then.
    AnimationFrames::load(*this);
    const std::string rest = spriteName + "_normal";
    addSequence(std::make_shared<zarn::rendering::FrameSequence>(std::vector<std::string>{rest}), "default");
    for (const auto& [sequence, side] : {std::pair{"landUp", "up"}, std::pair{"landDown", "down"},
                                         std::pair{"landLeft", "left"}, std::pair{"landRight", "right"}}) {
        // With "keyA" and "landUp" this lists keyA_upHit1 to keyA_upHit5, then keyA_normal, so the
        // bounce finishes on the resting picture.
        std::vector<std::string> names;
        for (int n = 1; n <= 5; ++n)
            names.push_back(spriteName + "_" + side + "Hit" + std::to_string(n));
        names.push_back(rest);
        addSequence(std::make_shared<zarn::rendering::FrameSequence>(std::move(names)), sequence);
    }
    // Set after the sequences are added, since both this and the next line refer to "default" by
    // name.
    defaultSequence = "default";
    playSequence("default");
}

void KeySprite::loadTextureMap(const platform::BitmapData& sheet, const zarn::rendering::TextureMap& atlas) {
    AnimationFrames::cutWithPrefix(*this, sheet, atlas, spriteName + "_");
}

} // namespace puffet::sprites
