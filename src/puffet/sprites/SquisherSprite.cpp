#include "puffet/sprites/SquisherSprite.h"

#include "puffet/base/PuffetStage.h"
#include "puffet/sprites/AnimationFrames.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace puffet::sprites {

namespace {

constexpr std::string_view LETTERS = "WASD";

// Per side: the gravity letter toward its wall, and the letter pairs drawn with three in-betweens.
struct Side {
    const char* word;
    char home;
    std::array<std::string_view, 5> pairs;
};
constexpr Side SIDES[] = {
    {"down", 'S', {"SA", "SW", "SD", "WA", "WD"}},
    {"up", 'W', {"WD", "WS", "WA", "SD", "SA"}},
    {"left", 'A', {"AD", "AS", "AW", "DS", "DW"}},
    {"right", 'D', {"DA", "DW", "DS", "AW", "AS"}},
};

// The drawn pair of two letters, in its drawn order; "" when the side has none.
std::string pairOf(const Side& side, char a, char b) {
    for (std::string_view pair : side.pairs)
        if ((pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a)) return std::string(pair);
    return "";
}

// The five poses from one letter's hold pose to another's: through the in-betweens of their pair, or,
// for the two letters that form none, through the home pose.
std::vector<std::string> transition(const Side& side, char from, char to) {
    const std::string prefix = std::string("squisher_") + side.word;
    const auto hold = [&](char g) { return prefix + g; };
    const std::string pair = pairOf(side, from, to);
    if (pair.empty()) {
        return {hold(from), prefix + pairOf(side, side.home, from) + "2", hold(side.home),
                prefix + pairOf(side, side.home, to) + "2", hold(to)};
    }
    std::vector<std::string> poses{hold(from)};
    const bool forwards = pair[0] == from;
    for (int k = 1; k <= 3; ++k)
        poses.push_back(prefix + pair + std::to_string(forwards ? k : 4 - k));
    poses.push_back(hold(to));
    return poses;
}

bool has(const std::string& key, char letter) {
    return key.find(letter) != std::string::npos;
}

} // namespace

SquisherSprite::SquisherSprite() {
    AnimationFrames::load(*this);
    using zarn::rendering::FrameSequence;
    for (const Side& side : SIDES) {
        for (char g : LETTERS) {
            addSequence(std::make_shared<FrameSequence>(
                            std::vector<std::string>{"squisher_" + std::string(side.word) + g}),
                        side.word + std::string(1, g));
            for (char to : LETTERS)
                if (to != g)
                    addSequence(std::make_shared<FrameSequence>(transition(side, g, to)),
                                side.word + std::string{g, to});
        }
    }
}

void SquisherSprite::loadTextureMap(const platform::BitmapData& sheet,
                                    const zarn::rendering::TextureMap& atlas) {
    AnimationFrames::cutWithPrefix(*this, sheet, atlas, spriteName + "_");
}

void SquisherSprite::update() {
    zarn::rendering::AnimatedBitmap::update();
    if (!currentSequence || !bitmapData) return;
    const double t = PuffetStage::_tileWidth;
    const double w = bitmapData->width(), h = bitmapData->height();
    const std::string& key = currentSequence->getCurrentFrame();
    // Across the wall the bar reaches away from it; along the wall it grows toward gravity's side, or is
    // centred when gravity points at or away from the wall.
    const auto along = [&](double offset, double size, char backward, char forward) {
        if (has(key, backward)) return offset - (size - t);
        if (has(key, forward)) return offset;
        return offset + t / 2 - size / 2;
    };
    if (dir == "down" || dir == "up") {
        y = dir == "down" ? offsetPos.y - (h - t) : offsetPos.y;
        x = along(offsetPos.x, w, 'A', 'D');
    } else {
        x = dir == "left" ? offsetPos.x : offsetPos.x - (w - t);
        y = along(offsetPos.y, h, 'W', 'S');
    }
}

void SquisherSprite::animateTo(const std::string& gravity) {
    playSequenceAndStop(dir + (lastGravity == gravity ? gravity : lastGravity + gravity));
    lastGravity = gravity;
    update();
}

std::function<void()> SquisherSprite::keepState() {
    return [base = AnimatedBitmap::keepState(), self = this, dir = dir, lastGravity = lastGravity, offsetPos = offsetPos] {
        base();
        self->dir = dir;
        self->lastGravity = lastGravity;
        self->offsetPos = offsetPos;
    };
}

} // namespace puffet::sprites
