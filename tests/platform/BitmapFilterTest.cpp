#include "platform/BitmapData.h"
#include "platform/BitmapTestImages.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
constexpr uint32_t RED = 0xFFFF0000;

uint64_t totalAlpha(const BitmapData& image) {
    uint64_t sum = 0;
    for (uint32_t p : pixelsOf(image))
        sum += p >> 24;
    return sum;
}

// An opaque red square of `side` pixels in the middle of the image.
void paintSquare(BitmapData& image, int side) {
    const int x = (image.width() - side) / 2, y = (image.height() - side) / 2;
    image.fillRect({double(x), double(y), double(side), double(side)}, RED);
}
} // namespace

TEST(BitmapFilter, BlurSpreadsAPixelOverItsBoxAndKeepsItsColour) {
    struct Case {
        double blur;
        int quality, reached, unreached; // distances from the pixel
    };
    for (const Case c : {Case{4, 1, 2, 3}, Case{4, 2, 3, 5}, Case{8, 1, 4, 5}, Case{1, 3, 0, 1}}) {
        BitmapData image(41, 41);
        image.fillRect({20, 20, 1, 1}, 0xFF336699);
        image.applyFilter(BlurFilter{c.blur, c.blur, c.quality});
        EXPECT_NE(image.getPixel32(20 + c.reached, 20) >> 24, 0u) << c.blur << " q" << c.quality;
        EXPECT_NE(image.getPixel32(20, 20 - c.reached) >> 24, 0u) << c.blur << " q" << c.quality;
        EXPECT_EQ(image.getPixel32(20 + c.unreached, 20), 0u) << c.blur << " q" << c.quality;
        EXPECT_EQ(image.getPixel32(20, 20 - c.unreached), 0u) << c.blur << " q" << c.quality;
        for (uint32_t p : pixelsOf(image))
            if (p != 0) {
                EXPECT_EQ(p & 0xFFFFFF, 0x336699u); // no dark fringe from transparent neighbours
            }
    }
}

TEST(BitmapFilter, BlurConservesCoverageAwayFromTheEdges) {
    BitmapData image(40, 40);
    paintSquare(image, 6);
    const uint64_t before = totalAlpha(image);
    image.applyFilter(BlurFilter{6, 6, 3});
    EXPECT_NEAR(double(totalAlpha(image)), double(before), before * 0.03);
    EXPECT_LT(image.getPixel32(20, 20) >> 24, 255u);
    EXPECT_GT(image.getPixel32(14, 20) >> 24, 0u);

    BitmapData flat(10, 10, true, 0xFF204080); // an even picture stays even inside
    flat.applyFilter(BlurFilter{4, 4, 2});
    EXPECT_EQ(flat.getPixel32(5, 5), 0xFF204080u);
    EXPECT_LT(flat.getPixel32(0, 0) >> 24, 255u); // the outside counts as transparent

    BitmapData opaque(10, 10, false, 0xFF204080); // an opaque image stays opaque, edges keep their colour
    opaque.applyFilter(BlurFilter{4, 4, 2});
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF204080u);
}

// Down the columns a blur keeps only the rows its window spans; across a row it sees the whole row. A
// picture blurred and then turned must match it turned and then blurred, within a rounding step, also
// where the picture is shorter than the window.
TEST(BitmapFilter, BlurTreatsRowsAndColumnsAlike) {
    struct Case {
        int width, height;
        double blur;
        int quality;
    };
    for (const Case c :
         {Case{9, 1, 5, 1}, Case{3, 5, 9, 2}, Case{12, 40, 5, 2}, Case{30, 7, 9, 3}, Case{17, 23, 4, 1}}) {
        std::vector<uint32_t> pixels;
        uint32_t seed = uint32_t(c.width * 31 + c.height);
        for (int i = 0; i < c.width * c.height; ++i) {
            seed = seed * 1664525u + 1013904223u;
            pixels.push_back((seed >> 28) % 3 == 0 ? 0u : (seed | 0x3F000000u));
        }
        auto image = imageOf(c.width, c.height, pixels);
        auto turned = image->rotated(1);
        image->applyFilter(BlurFilter{c.blur, c.blur, c.quality});
        turned->applyFilter(BlurFilter{c.blur, c.blur, c.quality});
        const auto expected = image->rotated(1);
        for (int y = 0; y < turned->height(); ++y)
            for (int x = 0; x < turned->width(); ++x)
                for (int shift : {24, 16, 8, 0}) {
                    const int a = int(turned->getPixel32(x, y) >> shift & 0xFF);
                    const int b = int(expected->getPixel32(x, y) >> shift & 0xFF);
                    ASSERT_LE(std::abs(a - b), 1) << c.width << "x" << c.height << " at " << x << "," << y;
                }
    }
}

TEST(BitmapFilter, OuterGlowSurroundsTheShape) {
    const GlowFilter glow{0x00FF00, 1, 4, 4, 2, 1, false, false};
    BitmapData image(20, 20);
    paintSquare(image, 6); // square from 7 to 12
    image.applyFilter(glow);
    EXPECT_EQ(image.getPixel32(10, 10), RED);                 // the shape stays on top
    EXPECT_EQ(image.getPixel32(6, 10) & 0xFFFFFF, 0x00FF00u); // halo just outside
    EXPECT_GT(image.getPixel32(6, 10) >> 24, 0u);
    EXPECT_EQ(image.getPixel32(2, 10), 0u); // beyond the blur's reach

    GlowFilter knockout = glow;
    knockout.knockout = true;
    BitmapData cut(20, 20);
    paintSquare(cut, 6);
    cut.applyFilter(knockout);
    EXPECT_EQ(cut.getPixel32(10, 10), 0u);
    EXPECT_EQ(cut.getPixel32(6, 10), image.getPixel32(6, 10));
}

TEST(BitmapFilter, InnerGlowColoursTheInsideEdges) {
    GlowFilter inner{0x0000FF, 1, 4, 4, 1, 1, true, false};
    BitmapData image(30, 30);
    paintSquare(image, 14); // square from 8 to 21
    image.applyFilter(inner);
    const uint32_t edge = image.getPixel32(8, 15);
    EXPECT_EQ(edge >> 24, 0xFFu);
    EXPECT_GT(edge & 0xFF, 0u);               // blue comes in at the edge
    EXPECT_EQ(image.getPixel32(15, 15), RED); // the middle is out of reach
    EXPECT_EQ(image.getPixel32(7, 15), 0u);   // nothing outside

    inner.knockout = true;
    BitmapData cut(30, 30);
    paintSquare(cut, 14);
    cut.applyFilter(inner);
    EXPECT_EQ(cut.getPixel32(8, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(cut.getPixel32(15, 15), 0u);
}

TEST(BitmapFilter, DropShadowFallsAtItsAngleAndDistance) {
    // Angle 90 degrees is straight down; without blur the shadow is the shape moved.
    DropShadowFilter shadow{3, 90, 0x000000, 0.5, 0, 0, 1, 1, false, false, false};
    BitmapData image(20, 20);
    paintSquare(image, 4); // square from 8 to 11
    image.applyFilter(shadow);
    EXPECT_EQ(image.getPixel32(9, 9), RED);
    EXPECT_EQ(image.getPixel32(9, 13), 0x80000000u);
    EXPECT_EQ(image.getPixel32(9, 15), 0u);
    EXPECT_EQ(image.getPixel32(9, 7), 0u);

    shadow.hideObject = true;
    BitmapData alone(20, 20);
    paintSquare(alone, 4);
    alone.applyFilter(shadow);
    EXPECT_EQ(alone.getPixel32(9, 9), 0u);
    EXPECT_EQ(alone.getPixel32(9, 11), 0x80000000u);

    // Strength multiplies a blurred shadow's opacity, up to the filter's alpha.
    DropShadowFilter soft{0, 0, 0x000000, 1, 4, 4, 1, 1, false, false, true};
    DropShadowFilter strong = soft;
    strong.strength = 4;
    BitmapData a(20, 20), b(20, 20);
    paintSquare(a, 4);
    paintSquare(b, 4);
    a.applyFilter(soft);
    b.applyFilter(strong);
    EXPECT_LT(a.getPixel32(7, 9) >> 24, b.getPixel32(7, 9) >> 24);
    EXPECT_EQ(b.getPixel32(9, 9) >> 24, 0xFFu);
}
