/*
 * Runs player sprites on a runtime, one display frame at a time, and checks which sequence is
 * chosen and which picture is shown. Action, facing and gravity together pick the sequence. The
 * helpers put a separate image behind each named frame and then find the name again from the image
 * on show, so timing can be checked by frame name.
 */
#include "puffet/sprites/PlayerSprite.h"

#include "platform/BitmapData.h"
#include "platform/Runtime.h"

#include <gtest/gtest.h>
#include <memory>

namespace puffet::sprites {
namespace {

// A picture for every frame name the sequences use, so the frame shown can be told by its image.
void giveEveryFrameAnImage(PlayerSprite& sprite) {
    // Empty names get no image, so the blank frames of a sequence are reported as "". A name used
    // by several sequences keeps its first image.
    for (const auto& [name, sequence] : sprite.sequences)
        for (const std::string& frame : sequence->frames)
            if (!frame.empty() && !sprite.frames.contains(frame))
                sprite.frames[frame] = std::make_shared<platform::BitmapData>(1, 1);
}

// The name of the frame whose image is shown, "" for none.
std::string shown(const PlayerSprite& sprite) {
    // Compares pointers and not pixels, which works because each name was given an image object of
    // its own.
    for (const auto& [name, image] : sprite.frames)
        if (image == sprite.bitmapData) return name;
    return "";
}

class PlayerSpriteTest : public testing::Test {
protected:
    void SetUp() override { giveEveryFrameAnImage(*sprite); }
    // Steps add up over the calls of a test, and frameAfter(0) reads the picture without moving
    // on.
    std::string frameAfter(int displayFrames) {
        for (int i = 0; i < displayFrames; ++i)
            runtime.step();
        return shown(*sprite);
    }

    // Declared ahead of the sprite, so the runtime exists when the sprite is built and is
    // destroyed after it.
    platform::Runtime runtime;
    // A costume name starts standing, without the start animation.
    std::shared_ptr<PlayerSprite> sprite = std::make_shared<PlayerSprite>("RobotPuffet");
};

// "L" is stored as "Left", so setting "Left" afterwards is no change: the sequence goes on at its
// second frame instead of starting over.
TEST_F(PlayerSpriteTest, FacingLettersAreTranslatedAndAnEqualValueChangesNothing) {
    sprite->setAction("move");
    sprite->setDir("L");
    EXPECT_EQ(sprite->dir(), "Left");
    frameAfter(4);
    const auto before = sprite->currentSequence;
    sprite->setDir("Left");
    EXPECT_EQ(sprite->currentSequence, before);
    EXPECT_EQ(sprite->currentSequence->getCurrentFrame(), "RobotPuffet_left2S");
    sprite->setDir("T");
    EXPECT_EQ(sprite->dir(), "Down");
}

// A picture lasts three display frames: left1 is still up after two steps and left2A follows on
// the third. The gravity "A" gives the last letter of that name.
TEST_F(PlayerSpriteTest, MovingShowsTwoFramesAndHoldsTheSecond) {
    sprite->setGravity("A");
    sprite->setDir("Left");
    sprite->setAction("move");
    EXPECT_EQ(frameAfter(0), "RobotPuffet_left1");
    EXPECT_EQ(frameAfter(2), "RobotPuffet_left1");
    EXPECT_EQ(frameAfter(1), "RobotPuffet_left2A");
    EXPECT_EQ(frameAfter(30), "RobotPuffet_left2A");
    EXPECT_FALSE(sprite->playing);
}

// Thirteen pictures of three display frames make 39 steps. After 36 the last, blank one is showing
// and the action is still "die"; three more bring back standing.
TEST_F(PlayerSpriteTest, DyingPlaysThirteenFramesThenStandsAgain) {
    sprite->setAction("die");
    EXPECT_EQ(sprite->currentSequence, sprite->sequences.at("dieDown"));
    EXPECT_EQ(frameAfter(36), "");
    EXPECT_EQ(sprite->action(), "die");
    frameAfter(3);
    EXPECT_EQ(sprite->action(), "stand");
    EXPECT_EQ(sprite->currentSequence, sprite->sequences.at("standDownS"));
}

TEST_F(PlayerSpriteTest, SpinningLoopsAndAChangeOfFacingKeepsIt) {
    sprite->setAction("spinning");
    frameAfter(40);
    EXPECT_EQ(sprite->currentSequence, sprite->sequences.at("spinning"));
    EXPECT_TRUE(sprite->playing);
    sprite->setDir("Up");
    EXPECT_EQ(sprite->currentSequence, sprite->sequences.at("spinning"));
    EXPECT_EQ(sprite->defaultSequence, "spinning");
}

// A facing without a win sequence falls back to "Down". After 39 steps the sequence has stopped on
// a blank frame.
TEST_F(PlayerSpriteTest, WinningTakesTheFacingOrDown) {
    sprite->playWin("Right");
    EXPECT_EQ(sprite->currentSequence, sprite->sequences.at("winRight"));
    sprite->playWin("Sideways");
    EXPECT_EQ(sprite->currentSequence, sprite->sequences.at("winDown"));
    EXPECT_EQ(frameAfter(39), "");
    EXPECT_FALSE(sprite->playing);
}

// The name "puffet" selects the start sequence, unlike the costume above. Step 47 is still blank
// and step 48 brings the first picture.
TEST(PlayerSpriteStart, TheCharacterShowsNothingForItsFirstFortyEightFrames) {
    platform::Runtime runtime;
    auto puffet = std::make_shared<PlayerSprite>("puffet");
    giveEveryFrameAnImage(*puffet);
    EXPECT_EQ(puffet->currentSequence, puffet->sequences.at("startDown"));
    for (int i = 0; i < 47; ++i)
        runtime.step();
    EXPECT_EQ(shown(*puffet), "");
    runtime.step();
    EXPECT_EQ(shown(*puffet), "puffet_start1");
}

} // namespace
} // namespace puffet::sprites
