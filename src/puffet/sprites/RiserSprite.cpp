/*
 * Registers a show and a hide sequence for each facing and plays the one that matches dir at the
 * moment of the call.
 */
#include "puffet/sprites/RiserSprite.h"

#include "puffet/sprites/AnimationFrames.h"

#include <memory>
#include <vector>

namespace puffet::sprites {

namespace {

constexpr const char* PREFIX = "riser";

// Side "Up" with {2, 3, 4} gives riserUp2, riserUp3, riserUp4.
std::shared_ptr<zarn::rendering::FrameSequence> framesOf(const std::string& side, std::vector<int> numbers) {
    std::vector<std::string> names;
    for (int n : numbers)
        names.push_back(PREFIX + side + std::to_string(n));
    return std::make_shared<zarn::rendering::FrameSequence>(std::move(names));
}

} // namespace

RiserSprite::RiserSprite() {
    AnimationFrames::load(*this);
    for (const std::string side : {"Up", "Down", "Left", "Right"}) {
        addSequence(framesOf(side, {2, 3, 4}), "show" + side);
        // The order matters: frame 5 passes by and frame 1 is the one held after hiding.
        addSequence(framesOf(side, {5, 1}), "hide" + side);
    }
}

void RiserSprite::show() {
    // The name is built from dir, so dir must be one of the four words registered above; changing
    // it later does not switch a sequence already playing.
    playSequenceAndStop("show" + dir);
}

void RiserSprite::hide() {
    playSequenceAndStop("hide" + dir);
}

void RiserSprite::loadTextureMap(const platform::BitmapData& sheet,
                                 const zarn::rendering::TextureMap& atlas) {
    AnimationFrames::cutWithPrefix(*this, sheet, atlas, PREFIX);
}

std::function<void()> RiserSprite::keepState() {
    return [base = AnimatedBitmap::keepState(), self = this, dir = dir] {
        base();
        // Restores the facing without replaying anything, after the base has restored its part.
        self->dir = dir;
    };
}

} // namespace puffet::sprites
