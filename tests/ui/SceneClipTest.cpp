/*
 * These tests parse a small JSON clip into a ClipDocument, build SceneClips from it and check
 * where their children stand at given times. A clip is moved either directly with gotoTime() or by
 * play() with a Runtime supplying the frames. Pictures are cut from a sheet through an atlas, at
 * construction or later with cutPictures(), and both ways must end alike. The last test covers
 * documents that cannot be read.
 */
#include "ui/SceneClip.h"

#include "platform/Bitmap.h"
#include "platform/Runtime.h"
#include "ui/ClipDocument.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using zarn::ui::ClipDocument;
using zarn::ui::SceneClip;

// Each key names only some properties, so every property has its own timeline: x has keys at 0 and
// 0.5, scale at 0 and 1, rotation from 1 to 2.
const char* const CLIP = R"({
  // a letter that flies in and then swings
  "length": 2, "loopFrom": 1,
  "children": [
    { "name": "letter", "image": "a", "keys": [
        { "t": 0, "x": -100, "alpha": 0, "scale": 0.5 },
        { "t": 0.5, "x": 0, "alpha": 1 },
        { "t": 1, "rotation": 0, "scale": 1, "ease": "quadOut" },
        { "t": 1.5, "rotation": 10 },
        { "t": 2, "rotation": 0 } ] },
    { "name": "still", "keys": [] } ] })";

TEST(SceneClipTest, PropertiesFollowTheirOwnKeysAndHoldOutsideThem) {
    SceneClip clip(ClipDocument::parse(CLIP), nullptr, nullptr);
    auto letter = std::dynamic_pointer_cast<platform::Sprite>(clip.getChildByName("letter"));
    ASSERT_NE(letter, nullptr);
    // x is halfway from 0 to 0.5, giving -50. Scale is a quarter of the way to its key at 1, and
    // the ease written on that later key shapes the stretch leading up to it.
    clip.gotoTime(0.25);
    EXPECT_DOUBLE_EQ(letter->x, -50);
    EXPECT_DOUBLE_EQ(letter->alpha, 0.5);
    EXPECT_DOUBLE_EQ(letter->scaleX, 0.5 + 0.5 * platform::ease::quadOut(0.25));
    EXPECT_EQ(letter->rotation, 0) << "held before its first key";
    clip.gotoTime(1.25);
    EXPECT_EQ(letter->x, 0) << "held after its last key";
    // Halfway between 0 at 1 s and 10 at 1.5 s. The quadOut on the key at 1 s does not bend the
    // stretch that leaves it.
    EXPECT_DOUBLE_EQ(letter->rotation, 5);
    EXPECT_NE(clip.getChildByName("still"), nullptr);
}

TEST(SceneClipTest, PlaysOneFrameAStepAndLoopsFromItsLoopPoint) {
    platform::Runtime runtime;
    auto clip = std::make_shared<SceneClip>(ClipDocument::parse(CLIP), nullptr, nullptr);
    clip->play();
    // The runtime counts milliseconds and the clip seconds. Many small frame steps add up here,
    // hence the tolerance.
    runtime.advance(1500);
    EXPECT_NEAR(clip->time(), 1.5, 1e-9);
    runtime.advance(1000);
    EXPECT_NEAR(clip->time(), 1.5, 1e-6) << "2.5 s wraps into the loop from 1 s";
    clip->stop();
    runtime.advance(200);
    EXPECT_NEAR(clip->time(), 1.5, 1e-6);
}

TEST(SceneClipTest, DroppedClipStopsPlaying) {
    platform::Runtime runtime;
    auto clip = std::make_shared<SceneClip>(ClipDocument::parse(CLIP), nullptr, nullptr);
    clip->play();
    // Nothing is asserted: the test passes if frames can run after the caller has dropped its
    // reference to a playing clip.
    clip.reset();
    runtime.advance(100);
}

// A sheet whose region "a" is red, 4 x 2 at the origin, with white beside it.
struct Sheet {
    std::shared_ptr<platform::BitmapData> pixels = [] {
        auto sheet = std::make_shared<platform::BitmapData>(8, 2, true, 0);
        sheet->fillRect({0, 0, 8, 2}, 0xFFFFFFFF);
        // Painted after the white, which would otherwise cover it. Colours are written alpha
        // first.
        sheet->fillRect({0, 0, 4, 2}, 0xFFFF0000);
        return sheet;
    }();
    zarn::rendering::TextureMap atlas{R"(<TextureAtlas>
        <SubTexture name="a" x="0" y="0" width="4" height="2"/></TextureAtlas>)"};
};

// The picture a child of the clip shows, if any.
std::shared_ptr<platform::Bitmap> pictureOf(const SceneClip& clip, const std::string& child) {
    auto node = std::dynamic_pointer_cast<platform::Sprite>(clip.getChildByName(child));
    // The picture is the first child of the named sprite, not the sprite itself, so a child
    // without an image gives null.
    if (!node || node->numChildren() == 0) return nullptr;
    return std::dynamic_pointer_cast<platform::Bitmap>(node->getChildAt(0));
}

TEST(SceneClipTest, PicturesCutNowOrLaterAreTheSameAndCutOnce) {
    Sheet sheet;
    const ClipDocument document = ClipDocument::parse(CLIP);
    SceneClip now(document, sheet.pixels.get(), &sheet.atlas);
    SceneClip later(document, nullptr, nullptr);
    EXPECT_TRUE(now.hasPictures());
    EXPECT_FALSE(later.hasPictures());
    EXPECT_EQ(pictureOf(later, "letter"), nullptr);
    later.cutPictures(*sheet.pixels, sheet.atlas);
    // The repeat is deliberate: a second cut must not add another picture.
    later.cutPictures(*sheet.pixels, sheet.atlas);
    for (const SceneClip* clip : {&now, &later}) {
        auto letter = std::dynamic_pointer_cast<platform::Sprite>(clip->getChildByName("letter"));
        ASSERT_EQ(letter->numChildren(), 1) << "one picture, however often it is cut";
        auto picture = pictureOf(*clip, "letter");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->bitmapData->width(), 4);
        // The last pixel of the 4 x 2 region. A cut shifted right by one would show the white
        // beside it.
        EXPECT_EQ(picture->bitmapData->getPixel32(3, 1), 0xFFFF0000u);
        EXPECT_EQ(picture->x, -2) << "centred on the child's origin";
        EXPECT_EQ(picture->y, -1);
        EXPECT_EQ(pictureOf(*clip, "still"), nullptr) << "a child without an image has no picture";
    }
}

TEST(ClipDocumentTest, FaultsAreNamed) {
    // In order: broken JSON, no length, a zero length, an unknown ease and text where a number
    // belongs.
    for (const char* text :
         {"{", R"({"children": []})", R"({"length": 0, "children": []})",
          R"({"length": 1, "children": [{"name": "a", "keys": [{"t": 0, "ease": "wobble"}]}]})",
          R"({"length": 1, "children": [{"name": "a", "keys": [{"t": 0, "x": "far"}]}]})"})
        EXPECT_THROW(ClipDocument::parse(text), std::runtime_error) << text;
    // A missing file is reported by an empty result, unlike faulty text, which throws.
    EXPECT_FALSE(ClipDocument::load("/nonexistent/clip.json"));
}

} // namespace
