#include "platform/Renderer.h"

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

std::shared_ptr<Bitmap> solidBitmap(int w, int h, uint32_t argb, double x = 0, double y = 0) {
    auto bitmap = std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h, true, argb));
    bitmap->x = x;
    bitmap->y = y;
    return bitmap;
}

// A square offscreen target of `Side` pixels and the tree drawn into it.
template <int Side, uint32_t Background> class OffscreenFixture : public ::testing::Test {
protected:
    static constexpr int SIDE = Side;
    std::unique_ptr<Renderer> renderer = Renderer::createOffscreen(SIDE, SIDE);
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();

    std::shared_ptr<BitmapData> frame(uint32_t background = Background) {
        renderer->render(*root, background);
        return renderer->readPixels();
    }
};

using RendererTest = OffscreenFixture<64, 0xFF000000>;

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

// A renderer kept over many frames draws each exactly as a fresh one would, whatever changes between
// them: its composed picture of the unchanged start of a frame is an economy, never a look.
TEST_F(RendererTest, AKeptRendererDrawsEveryFrameAsAFreshOne) {
    auto pattern = std::make_shared<BitmapData>(64, 64, true, 0xFF203040);
    for (int i = 0; i < 64; i += 4)
        pattern->fillRect({double(i), double(i / 2), 3, 5}, 0x80FFC000u + uint32_t(i));
    auto backdrop = std::make_shared<Bitmap>(pattern);
    auto art = std::make_shared<Bitmap>(pattern);
    art->x = 8;
    art->y = 4;
    art->alpha = 0.6;
    auto window = std::make_shared<Sprite>();
    window->addChild(solidBitmap(30, 30, 0xC000FF00));
    window->scrollRect = Rectangle{0, 0, 20, 12};
    window->x = 30;
    window->y = 40;
    auto mover = solidBitmap(6, 6, 0xFFFF00FF);
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(0x3366FF, 0.5);
    shape->graphics.drawRect(0, 0, 12, 9);
    for (const auto& child : std::vector<std::shared_ptr<DisplayObject>>{backdrop, art, window, shape, mover})
        root->addChild(child);

    uint32_t background = 0xFF000000;
    for (int step = 0; step < 60; ++step) {
        mover->x = step % 50;                                  // something moves in every frame
        if (step == 15) backdrop->alpha = 0.5;                 // a change at the very start
        if (step >= 25 && step < 30) art->rotation += 7;       // the middle turns, then stands
        if (step == 42) pattern->setPixel32(1, 1, 0xFFFFFFFF); // pixels change under both
        if (step == 47) background = 0xFF102030;
        if (step == 52) window->scrollRect = Rectangle{5, 5, 20, 12};
        const auto kept = frame(background);
        const auto fresh = renderToBitmap(*root, 64, 64, background);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(kept->getPixel32(x, y), fresh->getPixel32(x, y))
                    << "frame " << step << " at " << x << "," << y;
    }
    EXPECT_GT(renderer->stats().compositeFrames, 40);
    EXPECT_LT(renderer->stats().compositions, 15) << "composed again on a change, not every frame";
}

TEST_F(RendererTest, TheComposedPictureTakesInWhatHasStoodStill) {
    auto still = solidBitmap(20, 20, 0xFF808080);
    auto settling = solidBitmap(8, 8, 0xFF00FF00, 30, 30);
    auto mover = solidBitmap(4, 4, 0xFFFF0000);
    root->addChild(still);
    root->addChild(settling);
    root->addChild(mover);
    for (int step = 0; step < 10; ++step) {
        settling->x = 30 + step; // moves for a while
        mover->x = step;
        frame();
    }
    const int composedWhileMoving = renderer->stats().compositions;
    EXPECT_GE(composedWhileMoving, 1);
    for (int step = 0; step < 30; ++step) {
        mover->x = step; // only this moves now
        frame();
    }
    EXPECT_EQ(renderer->stats().compositions, composedWhileMoving + 1) << "grown once, then kept";
}

TEST_F(RendererTest, NeighboursAtAFractionalScaleLeaveNoGapBetweenThem) {
    // Nine-slice buttons and tiles meet at stage pixels that fall between drawn pixels.
    const Matrix view = Matrix().scale(0.8, 0.8);
    for (int i = 0; i < 7; ++i) {
        root->addChild(solidBitmap(7, 7, 0xFFFF0000, 7.0 * i, 0));
        auto shape = std::make_shared<Shape>();
        shape->graphics.beginFill(0x00FF00);
        shape->graphics.drawRect(7.0 * i, 10, 7, 7);
        shape->graphics.endFill();
        root->addChild(shape);
    }
    renderer->render(*root, 0xFF000000, view);
    const auto drawn = renderer->readPixels();
    const int end = int(std::lround(49 * 0.8)); // where the last neighbour ends
    for (int x = 0; x < end; ++x) {
        EXPECT_EQ(drawn->getPixel32(x, 2), 0xFFFF0000u) << "bitmaps, x " << x;
        EXPECT_EQ(drawn->getPixel32(x, 10), 0xFF00FF00u) << "shapes, x " << x;
    }
    EXPECT_EQ(drawn->getPixel32(end, 2), 0xFF000000u);
}

TEST_F(RendererTest, ATurnedImageIsTurnedOnceWhileItStaysAsItIs) {
    auto square = solidBitmap(20, 20, 0xFFFF0000);
    auto turned = std::make_shared<Sprite>();
    turned->x = turned->y = 32;
    square->x = square->y = -10;
    turned->addChild(square);
    root->addChild(turned);
    turned->rotation = 45;
    const auto first = frame();
    frame();
    EXPECT_EQ(renderer->stats().turnedImages, 1);
    // The diamond's centre and its tips are drawn; what lies beyond them is not.
    EXPECT_EQ(first->getPixel32(32, 32), 0xFFFF0000u);
    EXPECT_EQ(first->getPixel32(32, 32 - 12), 0xFFFF0000u);
    EXPECT_EQ(first->getPixel32(32 + 12, 32), 0xFFFF0000u);
    EXPECT_EQ(first->getPixel32(32 + 10, 32 - 10), 0xFF000000u);
    EXPECT_EQ(first->getPixel32(32 - 16, 32), 0xFF000000u);

    turned->rotation = 30;
    frame();
    EXPECT_EQ(renderer->stats().turnedImages, 2);
}

// A turned image too big to turn whole is drawn upright only where it shows, band by band, into a layer
// kept from frame to frame: every frame must still be the image where it lies and nothing else.
TEST_F(RendererTest, ABigTurnedImageIsDrawnWhereItLiesInEveryFrame) {
    auto big = Renderer::createOffscreen(320, 240);
    ASSERT_TRUE(big);
    // A smooth pattern, so a sample a pixel off is near its neighbour; a clear hole and a clear margin.
    const int side = 600;
    auto pattern = std::make_shared<BitmapData>(side, side, true, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool clear = (x > 200 && x < 330 && y > 250 && y < 400) || y > 560;
            pattern->setPixel32(x, y,
                                clear ? 0
                                      : 0xFF000000u | uint32_t(x * 255 / side) << 16 |
                                            uint32_t(y * 255 / side) << 8 | 0x40);
        }
    auto turned = std::make_shared<Sprite>();
    auto bitmap = std::make_shared<Bitmap>(pattern);
    bitmap->x = bitmap->y = -side / 2;
    turned->addChild(bitmap);
    auto window = std::make_shared<Sprite>();
    window->addChild(turned);
    root->addChild(window);

    struct Case {
        double rotation, x, y;
        std::optional<Rectangle> clip; // the window's scroll rectangle, upright
    };
    const Case cases[] = {{30, 160, 120, {}},
                          {-12.5, 60.3, 200.7, {}},
                          {47, 160, 120, Rectangle{0, 0, 200, 150}},
                          {200, 250, 20, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        turned->rotation = c.rotation;
        turned->x = c.x;
        turned->y = c.y;
        window->scrollRect = c.clip;
        big->render(*root, 0xFF000000);
        big->render(*root, 0xFF000000); // the same again: the layer as it was
        const auto frame = big->readPixels();
        const Matrix toImage = Matrix(bitmap->concatenatedMatrix()).invert();
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                const Point at = toImage.transformPoint({x + 0.5, y + 0.5});
                const bool clipped = c.clip && (x >= c.clip->width || y >= c.clip->height);
                const uint32_t want =
                    clipped
                        ? 0xFF000000u
                        : (pattern->getPixel32(int(std::floor(at.x)), int(std::floor(at.y))) | 0xFF000000u);
                const uint32_t got = frame->getPixel32(x, y);
                const auto channel = [](uint32_t p, int shift) { return int((p >> shift) & 0xFF); };
                for (int shift : {16, 8, 0})
                    if (std::abs(channel(got, shift) - channel(want, shift)) > 3) {
                        ++wrong;
                        break;
                    }
            }
        EXPECT_LT(wrong, 320 * 240 / 200) << "pixels off the image's own colours";
    }
    EXPECT_EQ(big->stats().turnedLayers, int(std::size(cases))) << "a frame drawn again reuses its layer";
}

// Quarter turns and half turns keep pixels on the grid: the image turned is the image rotated, exactly.
TEST_F(RendererTest, ABigImageTurnedByQuarterTurnsIsTheImageRotated) {
    auto big = Renderer::createOffscreen(640, 640);
    ASSERT_TRUE(big);
    auto pattern = std::make_shared<BitmapData>(600, 560, true, 0);
    uint32_t* pixels = pattern->writablePixels();
    for (int i = 0; i < 600 * 560; ++i)
        pixels[i] = 0xFF000000u | (uint32_t(i) * 2654435761u >> 8);
    auto turned = std::make_shared<Sprite>();
    turned->addChild(std::make_shared<Bitmap>(pattern));
    root->addChild(turned);
    for (int quarters : {1, 2, 3}) {
        SCOPED_TRACE(quarters);
        const auto want = pattern->rotated(quarters);
        turned->rotation = 90 * quarters;
        // Where the rotated image's top left lands.
        turned->x = quarters <= 2 ? 620 : 20;
        turned->y = quarters >= 2 ? 600 : 30;
        const int left = quarters <= 2 ? 620 - want->width() : 20,
                  top = quarters >= 2 ? 600 - want->height() : 30;
        big->render(*root, 0xFF000000);
        const auto frame = big->readPixels();
        int wrong = 0;
        for (int y = 0; y < want->height(); ++y)
            for (int x = 0; x < want->width(); ++x)
                wrong += frame->getPixel32(left + x, top + y) != want->getPixel32(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

namespace {

// A picture with detail in every pixel, so scaling and blending show in each channel.
std::shared_ptr<BitmapData> patterned(int w, int h, bool opaque) {
    auto image = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t alpha = opaque ? 0xFF : uint32_t(64 + (x * 7 + y * 3) % 192);
            image->setPixel32(x, y,
                              alpha << 24 | uint32_t(x * 5 % 256) << 16 | uint32_t(y * 3 % 256) << 8 |
                                  uint32_t((x + y) % 256));
        }
    return image;
}

uint8_t channel(uint32_t argb, int shift) {
    return uint8_t(argb >> shift);
}

void expectNear(const BitmapData& a, const BitmapData& b, int tolerance, const std::string& what) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(int(channel(a.getPixel32(x, y), shift)) -
                                                 int(channel(b.getPixel32(x, y), shift))));
    EXPECT_LE(worst, tolerance) << what;
}

using SoftwareRendererTest = OffscreenFixture<320, 0xFF336699>;

} // namespace

// Opaque images and rectangles of one colour take SDL's fast copies and fills; faded, they blend as
// any other drawing does.
TEST_F(SoftwareRendererTest, OpaqueImagesAndRectanglesBlendAsAnyOther) {
    auto rectangle = std::make_shared<Shape>();
    rectangle->graphics.beginFill(0xC08040);
    rectangle->graphics.drawRect(0, 0, 200, 200);
    auto opaque = std::make_shared<Bitmap>(std::make_shared<BitmapData>(150, 150, true, 0xFF20E0A0));
    opaque->x = opaque->y = 100;
    root->addChild(rectangle);
    root->addChild(opaque);
    const uint32_t background = 0xFF336699;
    const auto blend = [](uint32_t over, uint32_t under, double alpha) {
        uint32_t result = 0xFF000000;
        for (int shift : {0, 8, 16})
            result |=
                uint32_t(std::lround(channel(over, shift) * alpha + channel(under, shift) * (1 - alpha)))
                << shift;
        return result;
    };
    for (double alpha : {1.0, 0.5, 0.2}) {
        rectangle->alpha = opaque->alpha = alpha;
        const auto drawn = frame(background);
        const uint32_t fill = blend(0xFFC08040, background, alpha);
        const uint32_t both = blend(0xFF20E0A0, fill, alpha);
        for (auto [x, y, expected] : {std::tuple{10, 10, fill},
                                      {199, 50, fill},
                                      {150, 150, both},
                                      {120, 199, both},
                                      {249, 249, blend(0xFF20E0A0, background, alpha)},
                                      {250, 250, background},
                                      {200, 10, background}}) {
            const uint32_t got = drawn->getPixel32(x, y);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(channel(got, shift), channel(expected, shift), 2)
                    << "alpha " << alpha << " at " << x << "," << y;
        }
        // A faded fill is copied in pieces: none is missing, none blends twice.
        int uneven = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                uneven += (x < 100 || y < 100) && drawn->getPixel32(x, y) != drawn->getPixel32(10, 10);
        EXPECT_EQ(uneven, 0) << "alpha " << alpha;
    }
    // Over a transparent background the faded drawing keeps its alpha.
    rectangle->alpha = opaque->alpha = 0.5;
    const auto alone = frame(0);
    for (auto [x, y, colour] : {std::tuple{10, 10, 0xC08040u}, {240, 240, 0x20E0A0u}}) {
        const uint32_t got = alone->getPixel32(x, y);
        EXPECT_NEAR(channel(got, 24), 0x80, 2) << x << "," << y;
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(channel(got, shift), channel(colour, shift), 2) << x << "," << y;
    }
    // Pixels that stop being opaque blend by their own alpha again.
    opaque->alpha = 1;
    opaque->bitmapData->fillRect({0, 0, 150, 150}, 0x8020E0A0);
    const auto drawn = frame(background);
    EXPECT_NEAR(channel(drawn->getPixel32(220, 220), 8), std::lround(0xE0 * 0.502 + 0x66 * 0.498), 2);
}

// A big image is looked at for transparency in parts: one clear pixel anywhere in it keeps it blending.
TEST_F(SoftwareRendererTest, ABigImageWithOneClearPixelAnywhereStillBlends) {
    constexpr int SIZE = 1024;
    for (auto [x, y] : {std::pair{0, 0}, {517, 700}, {SIZE - 1, SIZE - 1}}) {
        auto pixels = std::make_shared<BitmapData>(SIZE, SIZE, true, 0xFF204060);
        pixels->setPixel32(x, y, 0x00FFFFFF);
        auto picture = std::make_shared<Bitmap>(pixels);
        picture->x = 10 - x, picture->y = 10 - y; // the clear pixel at (10, 10)
        root->removeChildren();
        root->addChild(picture);
        const auto drawn = frame();
        EXPECT_EQ(drawn->getPixel32(10, 10), 0xFF336699u) << x << "," << y;
        EXPECT_EQ(drawn->getPixel32(x + 1 < SIZE ? 11 : 9, 10), 0xFF204060u) << x << "," << y;
    }
}

// A big picture without transparency drawn scaled, smoothed or faded, is drawn upright by our own loop
// once while it stays and faded from that drawing; it looks as SDL's own scaling of it does.
TEST_F(SoftwareRendererTest, ABigScaledOpaquePictureIsDrawnOnceByOurOwnLoopAsSdlScalesIt) {
    const auto opaque = patterned(200, 200, true);
    // One pixel short of opaque, out of sight: SDL scales this one itself.
    const auto reference = opaque->clone();
    reference->setPixel32(199, 199, reference->getPixel32(199, 199) & 0xFEFFFFFF);
    for (bool smoothing : {true, false}) {
        root->removeChildren();
        auto picture = std::make_shared<Bitmap>(opaque, smoothing);
        picture->scaleX = picture->scaleY = 3;
        picture->x = -100, picture->y = -150;
        root->addChild(picture);
        const std::string what = smoothing ? "smoothed" : "nearest";
        const int before = renderer->stats().turnedLayers;
        for (double alpha : {0.3, 0.6, 0.9}) {
            picture->alpha = alpha;
            const auto drawn = frame();
            picture->bitmapData = reference;
            // SDL fades its scaled copy by another route: roundings may differ by a few levels.
            expectNear(*drawn, *renderToBitmap(*root, SIDE, SIDE, 0xFF336699), 3,
                       what + " at alpha " + std::to_string(alpha));
            picture->bitmapData = opaque;
        }
        EXPECT_EQ(renderer->stats().turnedLayers, before + 1) << what << ": drawn once, faded after";
    }
}

// A layer readied ahead for a picture about to fade in is made on the frame after the call and is the one
// the picture is then drawn into, with the pixels a layer made on the spot gives; unused, it goes.
TEST_F(SoftwareRendererTest, AnOpaqueLayerReadiedAheadIsTakenOrLetGo) {
    const size_t layerBytes = size_t(SIDE) * SIDE * 4;
    const size_t before = renderer->textureBytes();
    renderer->prepareOpaqueLayer();
    frame();
    EXPECT_EQ(renderer->textureBytes(), before) << "not in the frame that asks";
    frame();
    const size_t readied = renderer->textureBytes();
    EXPECT_GE(readied, before + layerBytes);

    auto picture = std::make_shared<Bitmap>(patterned(200, 200, true), true);
    picture->scaleX = picture->scaleY = 3;
    picture->x = -100, picture->y = -150;
    picture->alpha = 0.4;
    root->addChild(picture);
    const int layers = renderer->stats().turnedLayers;
    const auto drawn = frame();
    EXPECT_EQ(renderer->stats().turnedLayers, layers + 1);
    EXPECT_LT(renderer->textureBytes(), readied + layerBytes) << "the readied layer was taken";
    const auto fresh = Renderer::createOffscreen(SIDE, SIDE);
    fresh->render(*root, 0xFF336699);
    expectNear(*drawn, *fresh->readPixels(), 0, "readied layer");

    root->removeChildren();
    const auto frames = [this](uint64_t count) {
        for (uint64_t i = 0; i < count; ++i)
            frame();
        return renderer->textureBytes();
    };
    renderer->prepareOpaqueLayer();
    EXPECT_EQ(frames(2), readied) << "the layer gone unused is the spare: no second one";
    const size_t still = frames(Renderer::SPARE_LAYER_FRAMES);
    renderer->prepareOpaqueLayer();
    EXPECT_EQ(frames(2), still + layerBytes);
    EXPECT_EQ(frames(Renderer::SPARE_LAYER_FRAMES + 1), still) << "an unused spare goes";
}

// The layer of a big opaque picture that goes is what the next one is drawn into, with the pixels a
// fresh layer gives; kept unused, it goes after a while.
TEST_F(SoftwareRendererTest, ALayerGoneUnusedIsTheNextPicturesLayer) {
    const auto picture = [](int seed) {
        auto bitmap = std::make_shared<Bitmap>(patterned(200 + seed, 200, true), true);
        bitmap->scaleX = bitmap->scaleY = 3;
        bitmap->x = -10.0 * seed, bitmap->y = -20;
        bitmap->alpha = 0.5;
        return bitmap;
    };
    for (int i = 0; i < 30; ++i)
        frame(); // the empty frame composed
    const size_t before = renderer->textureBytes();
    root->addChild(picture(0));
    frame();
    const size_t shown = renderer->textureBytes();
    root->removeChildren();
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(renderer->textureBytes(), shown);
    root->addChild(picture(1));
    const int layers = renderer->stats().turnedLayers;
    const auto drawn = frame();
    EXPECT_EQ(renderer->stats().turnedLayers, layers + 1);
    EXPECT_EQ(renderer->textureBytes(), shown) << "drawn into the kept layer";
    const auto fresh = Renderer::createOffscreen(SIDE, SIDE);
    fresh->render(*root, 0xFF336699);
    expectNear(*drawn, *fresh->readPixels(), 0, "kept layer");
    root->removeChildren();
    for (uint64_t i = 0; i <= Renderer::SPARE_LAYER_FRAMES + 1; ++i)
        frame();
    EXPECT_EQ(renderer->textureBytes(), before);
}

// A big opaque picture said to show soon is drawn into its layer on the frame after the call (after the
// layer is made on one more, when no spare is at hand) and kept, untaken by other pictures, for the frame
// that shows it, which only copies it and gives the pixels of one drawn on the spot. Shown elsewhere
// than said, it is drawn on the spot; never shown, it goes.
TEST_F(SoftwareRendererTest, APictureDrawnAheadIsKeptForTheFrameThatShowsIt) {
    struct Case {
        const char* what;
        bool smoothing;
        bool spareAtHand;
        double viewScale;
        double shownX; // where it shows; said at -30
    };
    for (const Case& c :
         {Case{"smoothed", true, false, 1, -30}, Case{"nearest", false, true, 1, -30},
          Case{"through a view", true, true, 1.25, -30}, Case{"moved", true, false, 1, -31}}) {
        SCOPED_TRACE(c.what);
        renderer = Renderer::createOffscreen(SIDE, SIDE);
        root->removeChildren();
        const Matrix view = Matrix().scale(c.viewScale, c.viewScale);
        const auto draw = [&] {
            renderer->render(*root, 0xFF336699, view);
            return renderer->readPixels();
        };
        if (c.spareAtHand) renderer->prepareOpaqueLayer();
        for (int i = 0; i < 30; ++i)
            draw(); // the empty frame composed
        const size_t before = renderer->textureBytes();
        auto holder = std::make_shared<Sprite>();
        holder->x = 7, holder->y = -40;
        auto picture = std::make_shared<Bitmap>(patterned(200, 200, true), c.smoothing);
        picture->scaleX = picture->scaleY = 3;
        picture->x = -30, picture->y = 10;
        holder->addChild(picture);
        renderer->drawAhead(picture->bitmapData, picture->concatenatedMatrix(), c.smoothing);
        const int layers = renderer->stats().turnedLayers;
        draw();
        EXPECT_EQ(renderer->stats().turnedLayers, layers) << "not in the frame that says so";
        if (!c.spareAtHand) {
            draw();
            EXPECT_EQ(renderer->stats().turnedLayers, layers) << "the layer is made first";
        }
        draw();
        EXPECT_EQ(renderer->stats().turnedLayers, layers + 1);

        // Another big picture meanwhile takes a layer of its own.
        auto other = std::make_shared<Bitmap>(patterned(150, 150, true), true);
        other->scaleX = other->scaleY = 4;
        root->addChild(other);
        draw();
        root->removeChildren();
        EXPECT_EQ(renderer->stats().turnedLayers, layers + 2);

        picture->x = c.shownX;
        picture->alpha = 0.4;
        root->addChild(holder);
        const auto drawn = draw();
        EXPECT_EQ(renderer->stats().turnedLayers, layers + (c.shownX == -30 ? 2 : 3));
        const auto fresh = Renderer::createOffscreen(SIDE, SIDE);
        fresh->render(*root, 0xFF336699, view);
        expectNear(*drawn, *fresh->readPixels(), 0, "as drawn on the spot");

        root->removeChildren();
        renderer->drawAhead(picture->bitmapData, picture->concatenatedMatrix(), c.smoothing);
        for (uint64_t i = 0; i <= 2 * Renderer::SPARE_LAYER_FRAMES + 2; ++i)
            draw();
        EXPECT_LE(renderer->textureBytes(), before) << "nothing kept past its time";
    }
}

// A big image drawn scaled is scaled once while it stays in place and copied from then on (an opaque
// one from its first faded frame on, one with alpha once it stands at full alpha); the copies look as
// SDL's own scaling does.
TEST_F(SoftwareRendererTest, ABigScaledImageIsScaledOnceWhileItStaysInPlace) {
    for (bool opaque : {true, false})
        for (bool smoothing : {false, true}) {
            root->removeChildren();
            auto picture = std::make_shared<Bitmap>(patterned(100, 100, opaque), smoothing);
            picture->scaleX = picture->scaleY = 3;
            picture->x = -10, picture->y = 5;
            root->addChild(picture);
            const std::string what =
                std::string(opaque ? "opaque" : "transparent") + (smoothing ? ", smoothed" : ", nearest");
            const int before = renderer->stats().scaledCopies;
            for (double alpha : {0.3, 0.6, 1.0, 1.0, 1.0}) {
                picture->alpha = alpha;
                const auto kept = frame();
                if (alpha < 1) continue;
                const auto direct = renderToBitmap(*root, SIDE, SIDE, 0xFF336699); // scaled by SDL
                expectNear(*kept, *direct, 1, what);
            }
            EXPECT_EQ(renderer->stats().scaledCopies, before + 1) << what;
            picture->x = 0; // moved: scaled again, once
            frame();
            frame();
            EXPECT_EQ(renderer->stats().scaledCopies, before + 2) << what;
        }
}

// A big image shown only through its scaled copy lets its own texture go; whatever it does next (stays,
// fades, moves, scales, changes its pixels, turns) it still looks as SDL draws it directly.
TEST_F(SoftwareRendererTest, ABigImageShownThroughItsCopyLetsItsTextureGo) {
    const int side = 256;
    const size_t imageBytes = size_t(side) * side * 4;
    const std::vector<std::pair<std::string, std::function<void(Bitmap&)>>> changes{
        {"stays", [](Bitmap&) {}},
        {"fades", [](Bitmap& picture) { picture.alpha = 0.5; }},
        {"moves", [](Bitmap& picture) { picture.x = 0; }},
        {"scales", [](Bitmap& picture) { picture.scaleX = picture.scaleY = 1.25; }},
        {"new pixels",
         [](Bitmap& picture) {
             picture.bitmapData->fillRect({10, 10, 30, 30}, 0xFF20E0A0);
         }},
        {"turns", [](Bitmap& picture) { picture.rotation = 90, picture.x = 320; }},
    };
    for (const auto& [what, change] : changes)
        for (bool opaque : {true, false}) {
            root->removeChildren();
            auto picture = std::make_shared<Bitmap>(patterned(side, side, opaque), true);
            picture->scaleX = picture->scaleY = 1.5;
            picture->x = -10, picture->y = 5;
            root->addChild(picture);
            const std::string name = what + (opaque ? ", opaque" : ", transparent");
            frame();
            frame();
            const size_t held = renderer->textureBytes();
            const int letGo = renderer->stats().texturesLetGo;
            for (uint64_t i = 0; i <= Renderer::IDLE_TEXTURE_FRAMES + 1; ++i)
                frame();
            EXPECT_LE(renderer->textureBytes() + imageBytes, held) << name;
            EXPECT_EQ(renderer->stats().texturesLetGo, letGo + 1) << name;
            change(*picture);
            for (int i = 0; i < 3; ++i)
                expectNear(*frame(), *renderToBitmap(*root, SIDE, SIDE, 0xFF336699), 1, name);
        }
}

// A frame that changes in a few small places only is drawn by mending the composed picture there:
// creatures' animation frames under the art, a mover crossing scaled, mirrored and turned images, a
// shape changing colour, a scrolled window's content, many stars twinkling at once. Every frame is the
// one a fresh renderer draws.
TEST_F(SoftwareRendererTest, AFrameMendedWhereItChangedIsTheFreshFrame) {
    const auto image = [](std::shared_ptr<BitmapData> pixels, double x, double y, bool smoothing = false) {
        auto bitmap = std::make_shared<Bitmap>(std::move(pixels), smoothing);
        bitmap->x = x, bitmap->y = y;
        return bitmap;
    };
    root->addChild(image(patterned(SIDE, SIDE, true), 0, 0));
    std::vector<std::shared_ptr<BitmapData>> frames;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(patterned(24, 24, false));
        frames.back()->fillRect({double(i * 6), 4, 8, 8}, 0xFFFFFF00u);
    }
    auto animated = image(frames[0], 100, 100);
    auto scaled = image(patterned(20, 20, false), 90, 90);
    scaled->scaleX = scaled->scaleY = 1.7;
    auto smoothed = image(patterned(20, 20, false), 180, 96, true);
    smoothed->scaleX = 1.45;
    auto mirrored = image(patterned(16, 16, false), 150, 100);
    mirrored->scaleX = -1;
    auto turned = image(patterned(16, 16, false), 230, 90);
    turned->rotation = 25;
    auto art = image(patterned(200, 200, false), 60, 60);
    art->alpha = 0.8;
    auto mover = image(std::make_shared<BitmapData>(6, 6, true, 0xFFFF00FF), 0, 105);
    auto shape = std::make_shared<Shape>();
    shape->x = shape->y = 250;
    auto window = std::make_shared<Sprite>();
    window->x = 20, window->y = 240;
    window->scrollRect = Rectangle{0, 0, 40, 30};
    auto inside = image(patterned(12, 12, false), 0, 10);
    window->addChild(inside);
    for (const auto& child : std::vector<std::shared_ptr<DisplayObject>>{animated, scaled, smoothed, mirrored,
                                                                         turned, art, mover, shape, window})
        root->addChild(child);
    // Stars that twinkle for a while, more of them than are worth mending one by one.
    const auto dim = std::make_shared<BitmapData>(4, 4, true, 0xFF806020);
    const auto bright = std::make_shared<BitmapData>(4, 4, true, 0xFFFFE080);
    std::vector<std::shared_ptr<Bitmap>> stars;
    for (int i = 0; i < 40; ++i)
        root->addChild(stars.emplace_back(image(dim, 5 + 7 * i, 300)));

    const int mendedBefore = renderer->stats().mendedFrames;
    for (int step = 0; step < 90; ++step) {
        animated->bitmapData = frames[size_t(step / 2 % 3)];
        mover->x = 70 + step * 2;
        inside->x = step % 40;
        shape->graphics.clear();
        shape->graphics.beginFill(step < 50 ? 0x30C060 : 0xC03060, 0.7);
        shape->graphics.drawCircle(20, 20, 15);
        for (size_t i = 0; i < stars.size(); ++i)
            if (step >= 60 && step < 80 && i < (step < 70 ? 20u : 40u))
                stars[i]->bitmapData = (step + int(i)) % 2 ? bright : dim;
        const auto kept = frame();
        const auto fresh = renderToBitmap(*root, SIDE, SIDE, 0xFF336699);
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                ASSERT_EQ(kept->getPixel32(x, y), fresh->getPixel32(x, y))
                    << "frame " << step << " at " << x << "," << y;
    }
    EXPECT_GT(renderer->stats().mendedFrames - mendedBefore, 60);
}
