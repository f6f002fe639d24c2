#include "platform/Bitmap.h"
#include "platform/Fonts.h"
#include "platform/NineSliceBitmap.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr uint32_t BACKGROUND = 0xFF202020;

std::shared_ptr<BitmapData> solid(int w, int h, uint32_t argb) {
    return std::make_shared<BitmapData>(w, h, true, argb);
}

template <typename T> std::shared_ptr<T> at(std::shared_ptr<T> node, double x, double y) {
    node->x = x;
    node->y = y;
    return node;
}

int channel(uint32_t argb, int shift) {
    return int((argb >> shift) & 0xFF);
}

void expectColour(const BitmapData& image, int x, int y, uint32_t expected, int tolerance = 2) {
    const uint32_t actual = image.getPixel32(x, y);
    for (int shift : {24, 16, 8, 0})
        EXPECT_NEAR(channel(actual, shift), channel(expected, shift), tolerance)
            << "pixel (" << x << ", " << y << ") is " << std::hex << actual << ", expected " << expected;
}

// The small tree of the renderer's headline test: every kind of node and effect once.
std::shared_ptr<Sprite> scene() {
    auto root = std::make_shared<Sprite>();
    root->addChild(at(std::make_shared<Bitmap>(solid(20, 20, 0xFFFF0000)), 10, 10));

    // Left half green, right half blue; stretched twice along x, then a quarter turn clockwise.
    auto halves = solid(10, 10, 0xFF00FF00);
    halves->fillRect({5, 0, 5, 10}, 0xFF0000FF);
    auto turned = at(std::make_shared<Sprite>(), 80, 30);
    turned->rotation = 90;
    turned->scaleX = 2;
    turned->addChild(std::make_shared<Bitmap>(halves));
    root->addChild(turned);

    auto faded = at(std::make_shared<Bitmap>(solid(20, 20, 0xFFFFFFFF)), 100, 10);
    faded->alpha = 0.5;
    root->addChild(faded);

    auto tinted = at(std::make_shared<Bitmap>(solid(20, 20, 0xFFFFFFFF)), 130, 10);
    tinted->colorTransform = ColorTransform::tint(0x0000FF, 0.5);
    root->addChild(tinted);

    auto blurred = at(std::make_shared<Sprite>(), 10, 60);
    blurred->addChild(std::make_shared<Bitmap>(solid(10, 10, 0xFFFFFFFF)));
    blurred->filters.push_back(BlurFilter{8, 8, 1});
    root->addChild(blurred);

    // A 12 x 12 frame: a 4-pixel red border around a green 4 x 4 centre, drawn 40 x 24.
    auto frame = solid(12, 12, 0xFFFF0000);
    frame->fillRect({4, 4, 4, 4}, 0xFF00FF00);
    auto slices = at(std::make_shared<NineSliceBitmap>(frame, Rectangle{4, 4, 4, 4}), 40, 60);
    slices->setSize(40, 24);
    root->addChild(slices);

    auto label = at(std::make_shared<TextField>(), 100, 50);
    label->format = {"Fredoka One", 24, 0xFFFFFF, TextAlign::Left};
    label->text = "Hi";
    label->setWidth(80);
    label->setHeight(40);
    root->addChild(label);

    auto disc = std::make_shared<Shape>();
    disc->graphics.beginFill(0xFFFF00);
    disc->graphics.drawCircle(170, 95, 10);
    disc->graphics.endFill();
    disc->graphics.lineStyle(2, 0x00FFFF);
    disc->graphics.drawRect(150, 60, 40, 16);
    root->addChild(disc);
    return root;
}

class RenderScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(Fonts::registerFont("Fredoka One", QUENDLE_DATA_DIR "/fonts/game.ttf"));
    }
};

} // namespace

TEST_F(RenderScene, DrawsEveryKindOfNodeWhereItBelongs) {
    const auto image = renderToBitmap(*scene(), 200, 120, BACKGROUND);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 200);
    EXPECT_TRUE(image->savePNG(QUENDLE_TEST_BINARY_DIR "/render_scene.png"));

    // Plain bitmap, and the background around it.
    expectColour(*image, 15, 15, 0xFFFF0000, 0);
    expectColour(*image, 29, 29, 0xFFFF0000, 0);
    expectColour(*image, 30, 30, BACKGROUND, 0);
    // Scaled and turned: x in [70, 80), green above y 40, blue below.
    expectColour(*image, 75, 35, 0xFF00FF00, 0);
    expectColour(*image, 71, 49, 0xFF0000FF, 0);
    expectColour(*image, 81, 35, BACKGROUND, 0);
    expectColour(*image, 75, 51, BACKGROUND, 0);
    // Half alpha white over the background.
    expectColour(*image, 110, 20, 0xFF909090, 2);
    // Half tint towards blue.
    expectColour(*image, 140, 20, 0xFF8080FF, 2);
    // Blur: the centre stays white, the edge softens, the glow reaches past the image.
    expectColour(*image, 15, 65, 0xFFFFFFFF, 2);
    EXPECT_LT(channel(image->getPixel32(10, 65), 16), 230);
    EXPECT_GT(channel(image->getPixel32(7, 65), 16), 0x20 + 20);
    // Nine-slice: 4-pixel borders at every side of a 40 x 24 box, the centre stretched.
    expectColour(*image, 41, 61, 0xFFFF0000, 0);
    expectColour(*image, 43, 70, 0xFFFF0000, 0);
    expectColour(*image, 44, 70, 0xFF00FF00, 0);
    expectColour(*image, 75, 79, 0xFF00FF00, 0);
    expectColour(*image, 76, 70, 0xFFFF0000, 0);
    expectColour(*image, 60, 80, 0xFFFF0000, 0);
    expectColour(*image, 60, 84, BACKGROUND, 0);
    // Shapes: the filled circle and the 2-pixel outline centred on its rectangle's edge.
    expectColour(*image, 170, 95, 0xFFFFFF00, 0);
    expectColour(*image, 170, 59, 0xFF00FFFF, 0);
    expectColour(*image, 170, 60, 0xFF00FFFF, 0);
    expectColour(*image, 170, 62, BACKGROUND, 0);
    // Text: white glyph pixels inside the field, none outside it.
    int white = 0;
    for (int y = 50; y < 90; ++y)
        for (int x = 100; x < 150; ++x)
            white += image->getPixel32(x, y) == 0xFFFFFFFF;
    EXPECT_GT(white, 40);
    expectColour(*image, 140, 45, BACKGROUND, 0);
}

TEST_F(RenderScene, ScalingTheRootScalesEverything) {
    const auto root = scene();
    root->scaleX = root->scaleY = 3;
    const auto image = renderToBitmap(*root, 600, 360, BACKGROUND);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->savePNG(QUENDLE_TEST_BINARY_DIR "/render_scene_x3.png"));
    expectColour(*image, 3 * 15, 3 * 15, 0xFFFF0000, 0);
    expectColour(*image, 3 * 30 + 1, 3 * 30 + 1, BACKGROUND, 0);
    expectColour(*image, 3 * 75, 3 * 45, 0xFF0000FF, 0);
    expectColour(*image, 3 * 60, 3 * 70, 0xFF00FF00, 0);
    expectColour(*image, 3 * 170, 3 * 95, 0xFFFFFF00, 0);
}

TEST_F(RenderScene, ABigBitmapTurnedByAnOddAngleCoversTheScreenInItsOwnColours) {
    // Larger than the screen, stretched and turned: the case the software renderer cannot draw whole.
    auto image = solid(1280, 720, 0xFF3366CC);
    image->fillRect({0, 0, 640, 720}, 0xFF33CC66);
    auto picture = std::make_shared<Bitmap>(image);
    picture->setWidth(1600);
    picture->setHeight(1600);
    picture->x = picture->y = -800;
    for (double angle : {30.0, 90.0, 93.3}) {
        SCOPED_TRACE(angle);
        auto holder = at(std::make_shared<Sprite>(), 640, 360);
        holder->rotation = angle;
        holder->addChild(picture);
        const auto frame = renderToBitmap(*holder, 1280, 720, BACKGROUND);
        ASSERT_TRUE(frame);
        holder->removeChild(*picture);
        int foreign = 0;
        for (int y = 0; y < 720; y += 7)
            for (int x = 0; x < 1280; x += 7) {
                const uint32_t pixel = frame->getPixel32(x, y);
                foreign += pixel != 0xFF3366CC && pixel != 0xFF33CC66 && channel(pixel, 16) != 0x33;
            }
        EXPECT_EQ(foreign, 0) << "every pixel one of the picture's two colours, or a blend of them";
        // Turned clockwise, the left (green) half lies above the centre.
        expectColour(*frame, 640, 200, 0xFF33CC66, 8);
        expectColour(*frame, 640, 520, 0xFF3366CC, 8);
    }
}
