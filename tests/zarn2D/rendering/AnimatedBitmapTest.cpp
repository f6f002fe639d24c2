/*
 * Checks frame animations: named sequences of frame names, played by a listener that advances them
 * as the runtime steps. Tests start a sequence, step the runtime, and compare the bitmap shown
 * with the one stored under the expected name. The atlas tests cut frames from a sheet and check
 * who shares them and when they are freed, mostly through weak pointers, which do not keep a frame
 * alive themselves.
 */
#include "zarn2D/rendering/AnimatedBitmap.h"

#include "platform/Runtime.h"
#include "zarn2D/rendering/SharedRegions.h"
#include "zarn2D/rendering/TextureMap.h"

#include <gtest/gtest.h>

using platform::BitmapData;
using zarn::rendering::AnimatedBitmap;
using zarn::rendering::FrameSequence;

namespace {

// An animation whose frames are one-pixel images named "a0".."a3" and "idle".
struct AnimationTest : testing::Test {
    platform::Runtime runtime;
    // Held by a shared pointer so that a test can drop the last reference while the runtime lives
    // on.
    std::shared_ptr<AnimatedBitmap> anim = std::make_shared<AnimatedBitmap>();

    void SetUp() override {
        for (const char* name : {"a0", "a1", "a2", "a3", "idle"})
            anim->frames[name] = std::make_shared<BitmapData>(1, 1);
        anim->addSequence(std::make_shared<FrameSequence>(FrameSequence{"a0", "a1", "a2", "a3"}), "four");
        // The empty name is a deliberate frame that shows no image.
        anim->addSequence(std::make_shared<FrameSequence>(FrameSequence{"idle", ""}), "idle");
        anim->addSequence(std::make_shared<FrameSequence>(FrameSequence{"a2"}), "one");
        anim->setDefaultSequence("idle");
    }
    std::shared_ptr<BitmapData> shown() const { return anim->bitmapData; }
    std::shared_ptr<BitmapData> frame(const char* name) const { return anim->frames.at(name); }
};

} // namespace

// Stepping past the end wraps, but asking for an index outside the sequence goes to frame 0 rather
// than wrapping: 7 in a sequence of five gives "f0", not "f2". A fractional index is cut down, so
// 2.7 gives "f2".
TEST(FrameSequenceTest, CursorWrapsAndOutOfRangeGoesToTheFirstFrame) {
    FrameSequence five{"f0", "f1", "f2", "f3", "f4"};
    EXPECT_EQ(five.getFrame(7), "f0");
    EXPECT_EQ(five.currentFrame, 0);
    EXPECT_EQ(five.getFrame(-1), "f0");
    EXPECT_EQ(five.getFrame(2.7), "f2");
    five.setFrame(4);
    EXPECT_EQ(five.nextFrame(), "f0");
    EXPECT_EQ(five.nextFrame(), "f1");
}

TEST_F(AnimationTest, PlayOnceAndReturnShowsAFrameEveryThirdDisplayFrame) {
    anim->playSequenceAndReturn("four");
    const char* expected[] = {"a0", "a1", "a2", "a3"};
    for (int displayFrame = 0; displayFrame <= 12; ++displayFrame) {
        // Display frame 0 is checked without a step, because starting a sequence shows its first
        // image at once.
        if (displayFrame > 0) runtime.step();
        // Images change at display frames 0, 3, 6 and 9. The fourth is held for its full three
        // frames too, so the default follows at 12.
        if (displayFrame % 3 != 0) continue;
        if (displayFrame < 12)
            EXPECT_EQ(shown(), frame(expected[displayFrame / 3])) << "display frame " << displayFrame;
        else
            EXPECT_EQ(shown(), frame("idle")) << "the default sequence follows";
    }
    EXPECT_TRUE(anim->playing);
    // A sequence that names itself as its completion action loops.
    EXPECT_EQ(anim->onComplete, "idle") << "the default then loops";
}

TEST_F(AnimationTest, PlayAndStopHoldsTheLastFrame) {
    anim->playSequenceAndStop("one");
    EXPECT_TRUE(anim->playing);
    // Even a single image is held for its three display frames before the animation stops.
    for (int i = 0; i < 3; ++i)
        runtime.step();
    EXPECT_FALSE(anim->playing);
    EXPECT_EQ(shown(), frame("a2"));
    // An unchanged counter shows that the stopped animation ignores frames, which the picture
    // alone could not tell.
    const double count = anim->fpsCount;
    runtime.step();
    EXPECT_EQ(anim->fpsCount, count) << "a stopped animation no longer counts";
}

TEST_F(AnimationTest, UnknownSequenceLeavesTheRunningLoopAlone) {
    anim->playSequence("four");
    anim->playSequence("missing");
    EXPECT_EQ(anim->onComplete, "four");
    // Four images of three display frames each make one full loop.
    for (int i = 0; i < 12; ++i)
        runtime.step();
    EXPECT_EQ(shown(), frame("a0")) << "the loop came round again";
    anim->playSequenceAndStop("missing");
    EXPECT_EQ(anim->onComplete, AnimatedBitmap::STOP) << "only the completion action changes";
    // The known sequence stays current although the request for the missing one has already
    // changed what happens at its end.
    EXPECT_EQ(anim->currentSequence, anim->sequences.at("four"));
}

TEST_F(AnimationTest, EmptyFrameNameShowsNothingAndGotoStops) {
    // Index 1 of "idle" is the empty name, so no bitmap is shown.
    anim->gotoAndStop(1, "idle");
    EXPECT_FALSE(anim->playing);
    EXPECT_EQ(shown(), nullptr);
    anim->gotoAndPlay(0, "idle");
    EXPECT_TRUE(anim->playing);
    EXPECT_EQ(shown(), frame("idle"));
}

TEST_F(AnimationTest, DisposeReleasesEveryFrameAndShowsNothing) {
    auto kept = frame("a1");
    anim->playSequence("four");
    anim->dispose();
    EXPECT_FALSE(anim->playing);
    EXPECT_TRUE(anim->frames.empty());
    EXPECT_TRUE(anim->sequences.empty());
    EXPECT_EQ(shown(), nullptr);
    // The test still holds this image, yet its pixels are gone: disposing frames placed directly
    // in the map empties them for other holders too. Frames shared through an atlas behave
    // differently, as the tests below show.
    EXPECT_EQ(kept->width(), 0) << "pixels released";
}

TEST_F(AnimationTest, ADroppedAnimationStopsAnimating) {
    anim->playSequence("four");
    std::weak_ptr<AnimatedBitmap> weak = anim;
    anim.reset();
    EXPECT_TRUE(weak.expired()) << "the frame listener does not keep it alive";
    // Steps once more to show that a frame after the animation's destruction does no harm.
    runtime.step();
}

TEST(AnimatedBitmapAtlasTest, LoadTextureMapCutsEveryRegion) {
    BitmapData sheet(4, 2);
    sheet.setPixel32(2, 0, 0xFF00FF00);
    zarn::rendering::TextureMap atlas(R"(<a><SubTexture name="left.png" x="0" y="0" width="2" height="2"/>
        <SubTexture name="right" x="2" y="0" width="2" height="2"/></a>)");
    AnimatedBitmap anim;
    anim.loadTextureMap(sheet, atlas);
    ASSERT_EQ(anim.frames.size(), 2u);
    // The coloured sheet pixel at x 2 is the top left of the right region. The other key is
    // "left", so the ".png" ending was removed from the name.
    EXPECT_EQ(anim.frames.at("right")->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(anim.frames.at("left")->getPixel32(0, 0), 0u);
}

// Every animation of a sheet shows the same images: one copy of each frame however many play it.
TEST(AnimatedBitmapAtlasTest, AnimationsOfASheetShareTheirFrames) {
    BitmapData sheet(4, 2);
    sheet.setPixel32(2, 0, 0xFF00FF00);
    zarn::rendering::TextureMap atlas(R"(<a><SubTexture name="left" x="0" y="0" width="2" height="2"/>
        <SubTexture name="right" x="2" y="0" width="2" height="2"/></a>)");
    AnimatedBitmap first, second;
    first.loadTextureMap(sheet, atlas);
    second.loadTextureMap(sheet, atlas);
    EXPECT_EQ(first.frames.at("right"), second.frames.at("right"));
    // A weak pointer, so that the test itself does not count as a holder.
    const std::weak_ptr<BitmapData> right = first.frames.at("right");

    first.dispose();
    EXPECT_EQ(second.frames.at("right")->getPixel32(0, 0), 0xFF00FF00u) << "the other animation keeps its frames";
    second.dispose();
    EXPECT_TRUE(right.expired()) << "gone with its last holder";

    // Repainted after the last holder has gone, so a region must be cut anew and cannot come from
    // an earlier copy.
    sheet.setPixel32(2, 0, 0xFF0000FF);
    AnimatedBitmap later;
    later.loadTextureMap(sheet, atlas);
    EXPECT_EQ(later.frames.at("right")->getPixel32(0, 0), 0xFF0000FFu) << "cut from the sheet as it is now";
}

// A level built over the last one: the frames the new animations share with the old are not cut again,
// and those no new animation takes go once the old level's are let go.
TEST(AnimatedBitmapAtlasTest, KeptFramesOutliveTheirAnimationsUntilTheNextOnesTakeThem) {
    BitmapData sheet(4, 2);
    zarn::rendering::TextureMap both(R"(<a><SubTexture name="left" x="0" y="0" width="2" height="2"/>
        <SubTexture name="right" x="2" y="0" width="2" height="2"/></a>)");
    zarn::rendering::TextureMap rightOnly(
        R"(<a><SubTexture name="right" x="2" y="0" width="2" height="2"/></a>)");
    AnimatedBitmap old, next;
    old.loadTextureMap(sheet, both);
    const std::weak_ptr<BitmapData> left = old.frames.at("left"), right = old.frames.at("right");
    {
        // Must exist before `old` is disposed. While it lives, frames without an animation stay
        // available, and the end of this block releases those that nobody took.
        const zarn::rendering::SharedRegions::Kept kept;
        old.dispose();
        EXPECT_FALSE(left.expired());
        next.loadTextureMap(sheet, rightOnly);
        // The same image object, not an equal copy, shows that the region was not cut a second
        // time.
        EXPECT_EQ(next.frames.at("right"), right.lock());
    }
    EXPECT_TRUE(left.expired()) << "no new animation took it";
    EXPECT_FALSE(right.expired());
    next.dispose();
    EXPECT_TRUE(right.expired());
}
