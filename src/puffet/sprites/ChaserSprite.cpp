/*
 * Builds the chaser's named sequences and cuts the matching pictures from the animation sheet. The
 * constructor loads the frames first, then registers one plain death and five sequences for each
 * row of SIDES. Sequences are later picked by name, and each start goes through playSequence,
 * which also resets the position.
 */
#include "puffet/sprites/ChaserSprite.h"

#include "puffet/sprites/AnimationFrames.h"

#include <memory>
#include <vector>

namespace puffet::sprites {

namespace {

constexpr const char* ROBOT_DIE = "Robot_die";
constexpr int DIE_FRAMES = 7;

struct Side {
    const char* word;    // in sequence names
    const char* lower;   // in frame names
    const char* dieLead; // the frame shown twice before a death after a leap that way
};
constexpr Side SIDES[] = {
    {"Up", "up", "chaser_moveUp"},
    {"Down", "down", "chaser_downCrouch"},
    {"Left", "left", "chaser_leftCrouch"},
    {"Right", "right", "chaser_moveRight"},
};

} // namespace

ChaserSprite::ChaserSprite() {
    // This reaches loadTextureMap below, because a virtual call made during construction runs this
    // class's override.
    AnimationFrames::load(*this);
    using zarn::rendering::FrameSequence;
    const auto add = [this](std::vector<std::string> frames, const std::string& name) {
        addSequence(std::make_shared<FrameSequence>(std::move(frames)), name);
    };
    std::vector<std::string> dying;
    for (int n = 1; n <= DIE_FRAMES; ++n)
        dying.push_back(ROBOT_DIE + std::to_string(n));
    add(dying, "die");
    for (const Side& side : SIDES) {
        const std::string prefix = std::string("chaser_") + side.lower;
        add({prefix + "Crouch", prefix + "Crouch", prefix + "Stand"}, std::string("land") + side.word);
        add({std::string("chaser_move") + side.word}, std::string("move") + side.word);
        add({prefix + "Stand"}, std::string("stand") + side.word);
        add({prefix + "Crouch"}, std::string("crouch") + side.word);
        // For "Up" this gives chaser_moveUp twice, then Robot_die1 to Robot_die7: nine frames
        // under "dieUp".
        std::vector<std::string> leapDeath{side.dieLead, side.dieLead};
        leapDeath.insert(leapDeath.end(), dying.begin(), dying.end());
        add(std::move(leapDeath), std::string("die") + side.word);
    }
}

void ChaserSprite::loadTextureMap(const platform::BitmapData& sheet,
                                  const zarn::rendering::TextureMap& atlas) {
    AnimationFrames::cutWithPrefix(*this, sheet, atlas, "chaser_");
    AnimationFrames::cutWithPrefix(*this, sheet, atlas, ROBOT_DIE);
}

void ChaserSprite::playSequence(const std::string& name) {
    // Cleared before the base starts the sequence, so an offset set during the previous one does
    // not carry over.
    x = y = 0;
    zarn::rendering::AnimatedBitmap::playSequence(name);
}

std::function<void()> ChaserSprite::keepState() {
    // The returned function holds a bare pointer to this sprite, so it must not run after the
    // sprite is destroyed.
    return [base = AnimatedBitmap::keepState(), self = this, dir = dir] {
        base();
        self->dir = dir;
    };
}

} // namespace puffet::sprites
