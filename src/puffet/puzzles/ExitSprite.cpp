/*
 * Loads one exit's frames and builds its two sequences, then shows the first "appear" frame.
 */
#include "puffet/puzzles/ExitSprite.h"

#include "puffet/sprites/AnimationFrames.h"

namespace puffet::puzzles {

ExitSprite::ExitSprite(std::string name) : spriteName(std::move(name)) {
    sprites::AnimationFrames::load(*this);
    addSequence(sprites::AnimationFrames::numbered(spriteName + "_", 19), "spin");
    addSequence(sprites::AnimationFrames::numbered(spriteName + "_appear_", 14), "appear");
    defaultSequence = "spin";
    currentSequence = sequences.at("appear");
    update();
    // When "appear" is played to its end, "spin" follows; setting currentSequence directly above
    // selects the frames without starting them.
    onComplete = "spin";
}

void ExitSprite::loadTextureMap(const platform::BitmapData& sheet, const zarn::rendering::TextureMap& atlas) {
    sprites::AnimationFrames::cutWithPrefix(*this, sheet, atlas, spriteName);
}

} // namespace puffet::puzzles
