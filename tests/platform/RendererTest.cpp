#include "platform/Renderer.h"

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::shared_ptr<Bitmap> solidBitmap(int w, int h, uint32_t argb, double x = 0, double y = 0) {
    auto bitmap = std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h, true, argb));
    bitmap->x = x;
    bitmap->y = y;
    return bitmap;
}

class RendererTest : public ::testing::Test {
protected:
    std::unique_ptr<Renderer> renderer = Renderer::createOffscreen(64, 64);
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();

    std::shared_ptr<BitmapData> frame(uint32_t background = 0xFF000000) {
        renderer->render(*root, background);
        return renderer->readPixels();
    }
};

} // namespace

TEST_F(RendererTest, UploadsAnImageOnlyWhenItsPixelsChange) {
    ASSERT_TRUE(renderer);
    auto shared = std::make_shared<BitmapData>(8, 8, true, 0xFFFF0000);
    for (int i = 0; i < 3; ++i) {
        auto copy = std::make_shared<Bitmap>(shared);
        copy->x = 10.0 * i;
        root->addChild(copy);
    }
    frame();
    frame();
    EXPECT_EQ(renderer->stats().textureUploads, 1); // one image, three bitmaps, two frames
    shared->setPixel32(0, 0, 0xFF00FF00);
    const auto after = frame();
    EXPECT_EQ(renderer->stats().textureUploads, 2);
    EXPECT_EQ(after->getPixel32(10, 0), 0xFF00FF00u);

    root->removeChildren();
    shared.reset();
    frame();
    EXPECT_EQ(renderer->textureCount(), 0u); // released with its image
}

TEST_F(RendererTest, ColourTransformsConcatenateDownTheTree) {
    auto parent = std::make_shared<Sprite>();
    parent->colorTransform.redOffset = 100; // a tint needs a baked copy
    parent->alpha = 0.5;
    auto child = solidBitmap(10, 10, 0xFF000000);
    child->colorTransform.redMultiplier = 0.5;
    child->colorTransform.redOffset = 50; // inner first: (0 * 0.5 + 50) then + 100
    parent->addChild(child);
    root->addChild(parent);
    const auto image = frame(0xFF000000);
    EXPECT_NEAR(int((image->getPixel32(5, 5) >> 16) & 0xFF), 75, 2); // 150 at half alpha over black
    EXPECT_EQ(renderer->stats().colourBakes, 1);
    parent->alpha = 0.25; // fading a tinted node bakes nothing new
    frame();
    EXPECT_EQ(renderer->stats().colourBakes, 1);
}

TEST_F(RendererTest, ScrollRectanglesClipStraightAndTurned) {
    auto window = std::make_shared<Sprite>();
    window->addChild(solidBitmap(40, 40, 0xFFFFFFFF));
    window->scrollRect = Rectangle{10, 10, 20, 10};
    window->x = 5;
    window->y = 5;
    root->addChild(window);
    auto image = frame();
    EXPECT_EQ(image->getPixel32(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(image->getPixel32(24, 14), 0xFFFFFFFFu);
    EXPECT_EQ(image->getPixel32(25, 14), 0xFF000000u);
    EXPECT_EQ(image->getPixel32(24, 15), 0xFF000000u);
    EXPECT_EQ(renderer->stats().offscreenRenders, 0); // a clip rectangle did it

    window->rotation = 45; // not a quarter turn: drawn through an image of its own
    window->x = 32;
    window->y = 10;
    image = frame();
    EXPECT_EQ(renderer->stats().offscreenRenders, 1);
    const Point inside = window->localToGlobal({10 + 10, 10 + 5});
    EXPECT_EQ(image->getPixel32(int(inside.x), int(inside.y)), 0xFFFFFFFFu);
    const Point outside = window->localToGlobal({10 + 10, 10 + 14}); // below the window
    EXPECT_EQ(image->getPixel32(int(outside.x), int(outside.y)), 0xFF000000u);
}

TEST_F(RendererTest, FilteredAndCachedSubtreesRedrawOnlyWhenTheyChange) {
    auto holder = std::make_shared<Sprite>();
    auto inner = solidBitmap(10, 10, 0xFFFFFFFF, 20, 20);
    holder->addChild(inner);
    holder->filters.push_back(GlowFilter{0x00FF00, 1, 4, 4, 2, 1, false, false});
    root->addChild(holder);
    auto image = frame();
    EXPECT_EQ(renderer->stats().offscreenRenders, 1);
    EXPECT_EQ(image->getPixel32(25, 25), 0xFFFFFFFFu);
    EXPECT_GT((image->getPixel32(18, 25) >> 8) & 0xFF, 40u); // the green halo

    holder->x = 3; // moving the filtered node reuses its image
    holder->alpha = 0.5;
    frame();
    EXPECT_EQ(renderer->stats().offscreenRenders, 1);
    inner->x = 30; // a change inside redraws it
    holder->alpha = 1;
    image = frame();
    EXPECT_EQ(renderer->stats().offscreenRenders, 2);
    EXPECT_EQ(image->getPixel32(38, 25), 0xFFFFFFFFu);

    // A cached rendering looks like the direct one.
    holder->filters.clear();
    const auto direct = frame();
    holder->cacheAsBitmap = true;
    const auto cached = frame();
    EXPECT_EQ(renderer->stats().offscreenRenders, 3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(cached->getPixel32(x, y), direct->getPixel32(x, y)) << x << "," << y;
}

TEST_F(RendererTest, TransparentBackgroundsKeepStraightAlpha) {
    root->addChild(solidBitmap(10, 10, 0x80FF0000));
    const auto image = frame(0);
    const uint32_t pixel = image->getPixel32(5, 5);
    EXPECT_NEAR(int(pixel >> 24), 0x80, 1);
    EXPECT_NEAR(int((pixel >> 16) & 0xFF), 0xFF, 2);
    EXPECT_EQ(image->getPixel32(20, 20), 0u);
}

TEST_F(RendererTest, InvisibleAndTransparentNodesDrawNothing) {
    auto hidden = solidBitmap(10, 10, 0xFFFFFFFF);
    hidden->visible = false;
    auto clear = solidBitmap(10, 10, 0xFFFFFFFF, 20, 0);
    clear->alpha = 0;
    root->addChild(hidden);
    root->addChild(clear);
    const auto image = frame();
    EXPECT_EQ(image->getPixel32(5, 5), 0xFF000000u);
    EXPECT_EQ(image->getPixel32(25, 5), 0xFF000000u);
}
