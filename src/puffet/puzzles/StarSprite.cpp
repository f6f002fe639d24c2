/*
 * Builds the animation from 32 numbered frames whose names start with spriteName; the start frame
 * comes from the cosmetic random source, not the gameplay one that Star uses.
 */
#include "puffet/puzzles/StarSprite.h"

#include "platform/Random.h"
#include "puffet/sprites/AnimationFrames.h"

#include <cmath>

namespace puffet::puzzles {

StarSprite::StarSprite(const std::string&) {
    sprites::AnimationFrames::load(*this);
    addSequence(sprites::AnimationFrames::numbered(spriteName + "_", 32), "spin");
    defaultSequence = "spin";
    gotoAndPlay(std::floor(platform::Random::cosmetic().next() * 32), "spin");
}

void StarSprite::loadTextureMap(const platform::BitmapData& sheet, const zarn::rendering::TextureMap& atlas) {
    sprites::AnimationFrames::cutWithPrefix(*this, sheet, atlas, spriteName);
}

} // namespace puffet::puzzles
