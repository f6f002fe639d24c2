#include "platform/BitmapData.h"

#include "platform/AffineDraw.h"
#include "platform/BitmapTestImages.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

using namespace platform;

namespace {
constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF, CLEAR = 0;
constexpr uint32_t A = 0xFF000001, B = 0xFF000002, C = 0xFF000003, D = 0xFF000004, E = 0xFF000005,
                   F = 0xFF000006;
} // namespace

TEST(BitmapData, CreatesFilledAndReadsZeroOutside) {
    BitmapData image(3, 2, true, 0x80112233);
    EXPECT_EQ(image.width(), 3);
    EXPECT_EQ(image.height(), 2);
    EXPECT_EQ(image.getPixel32(2, 1), 0x80112233u);
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}})
        EXPECT_EQ(image.getPixel32(x, y), 0u);

    image.setPixel32(5, 5, RED); // outside: ignored
    image.setPixel32(1, 0, RED);
    EXPECT_EQ(image.getPixel32(1, 0), RED);

    BitmapData opaque(2, 2, false, 0x00123456); // an opaque image keeps alpha at 0xFF
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
    opaque.setPixel32(1, 1, 0x10ABCDEF);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFFABCDEFu);

    EXPECT_EQ(BitmapData(-4, 3).width(), 0);
}

TEST(BitmapData, FillRectClipsToTheImage) {
    BitmapData image(4, 3);
    image.fillRect({2, 1, 10, 10}, RED);
    EXPECT_EQ(pixelsOf(image), (std::vector<uint32_t>{CLEAR, CLEAR, CLEAR, CLEAR, //
                                                      CLEAR, CLEAR, RED, RED,     //
                                                      CLEAR, CLEAR, RED, RED}));
}

TEST(BitmapData, SourceOverMixesByAlpha) {
    struct Case {
        uint32_t src, dst, expected;
    };
    const Case cases[] = {
        {RED, BLUE, RED},                     // opaque source replaces
        {0x00FF0000, BLUE, BLUE},             // transparent source leaves the destination
        {0x80FF0000, CLEAR, 0x80FF0000},      // over nothing the source stays as it is
        {0x80FF0000, BLUE, 0xFF80007F},       // half red over opaque blue
        {0x80FF0000, 0x800000FF, 0xC0AA0055}, // alpha 0.5 + 0.5 * 0.5 = 0.75, red weighs twice blue
        {0x40FFFFFF, 0xFF000000, 0xFF404040},
    };
    for (const Case& c : cases) {
        auto src = imageOf(1, 1, {c.src});
        BitmapData dst(1, 1, true, c.dst);
        dst.copyPixels(*src, src->rect(), {0, 0}, true);
        EXPECT_EQ(dst.getPixel32(0, 0), c.expected) << std::hex << c.src << " over " << c.dst;
    }
}

namespace {
// Source over destination as the weighted mean, rounded.
uint32_t general(uint32_t src, uint32_t dst) {
    const uint32_t sa = src >> 24, da = dst >> 24;
    if (sa == 0xFF) return src;
    if (sa == 0) return dst;
    const uint32_t sw = sa * 255, dw = da * (255 - sa), total = sw + dw;
    uint32_t out = (total + 127) / 255 << 24;
    for (int shift : {16, 8, 0})
        out |= (((src >> shift) & 0xFF) * sw + ((dst >> shift) & 0xFF) * dw + total / 2) / total << shift;
    return out;
}

// Pixels of every kind a row may hold: blank (some with colour left in them), faint, half, opaque.
std::vector<uint32_t> mixedPixels(size_t count, uint32_t seed) {
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t alphas[] = {0, 0, 1, 0x40, 0x80, 0xFE, 0xFF, 0xFF};
        pixels.push_back(alphas[seed >> 29] << 24 | (seed >> 5 & 0xFFFFFF));
    }
    return pixels;
}
} // namespace

// Rows of opaque sources, and rows over a wholly blank destination, take shortcuts; they must give what
// the per-pixel blend gives, a blank source pixel leaving the destination as it was.
TEST(BitmapData, BlendingShortcutRowsMatchTheGeneralBlend) {
    constexpr int WIDE = 40;
    const std::vector<uint32_t> mixed = mixedPixels(WIDE, 7);
    std::vector<uint32_t> opaque = mixedPixels(WIDE, 8), blank = mixedPixels(WIDE, 9);
    for (uint32_t& p : opaque)
        p |= 0xFF000000u;
    for (uint32_t& p : blank)
        p &= 0x00FFFFFFu;
    const std::vector<uint32_t> zero(WIDE, 0);
    struct Case {
        const char* name;
        const std::vector<uint32_t>& src;
        const std::vector<uint32_t>& dst;
    };
    const Case cases[] = {{"mixed over nothing", mixed, zero},  {"mixed over blank colour", mixed, blank},
                          {"opaque over mixed", opaque, mixed}, {"opaque over nothing", opaque, zero},
                          {"mixed over mixed", mixed, mixed},   {"blank over mixed", blank, mixed},
                          {"mixed over opaque", mixed, opaque}};
    for (const Case& c : cases) {
        const auto src = imageOf(WIDE, 1, c.src);
        const auto dst = imageOf(WIDE, 1, c.dst);
        dst->copyPixels(*src, src->rect(), {0, 0}, true);
        for (int x = 0; x < WIDE; ++x)
            ASSERT_EQ(dst->getPixel32(x, 0), general(c.src[size_t(x)], c.dst[size_t(x)]))
                << c.name << " at " << x;
    }
}

// Rows over an opaque destination take a shortcut without the general division; every alpha and a
// spread of channel values must come out as the general blend gives them.
TEST(BitmapData, BlendingOverOpaquePixelsMatchesTheGeneralBlend) {
    // One row per source alpha, the channels spread along it; each row over many opaque rows.
    constexpr int WIDE = 52, HIGH = 256;
    std::vector<uint32_t> sources;
    for (uint32_t alpha = 0; alpha < HIGH; ++alpha)
        for (uint32_t v = 0; v < 5 * WIDE; v += 5)
            sources.push_back(alpha << 24 | v << 16 | (255 - v) << 8 | (v * 37 & 0xFF));
    const auto src = imageOf(WIDE, HIGH, sources);
    for (uint32_t shift = 0; shift < 256; shift += 3) {
        BitmapData blended(WIDE, HIGH);
        for (int y = 0; y < HIGH; ++y)
            for (int x = 0; x < WIDE; ++x)
                blended.setPixel32(
                    x, y, 0xFF000000u | ((uint32_t(x) * 11 + shift) & 0xFF) << 16 | shift << 8 | uint32_t(y));
        const auto below = blended.clone();
        blended.copyPixels(*src, src->rect(), {0, 0}, true);
        for (int y = 0; y < HIGH; ++y)
            for (int x = 0; x < WIDE; ++x)
                ASSERT_EQ(blended.getPixel32(x, y), general(src->getPixel32(x, y), below->getPixel32(x, y)))
                    << std::hex << src->getPixel32(x, y) << " over " << below->getPixel32(x, y);
    }
}

TEST(BitmapData, CopyPixelsReplacesOrBlendsAndClipsBothSides) {
    auto src = imageOf(2, 2, {RED, 0x80FF0000, CLEAR, GREEN});

    BitmapData plain(3, 3, true, BLUE);
    plain.copyPixels(*src, src->rect(), {1, 1});
    EXPECT_EQ(pixelsOf(plain), (std::vector<uint32_t>{BLUE, BLUE, BLUE,      //
                                                      BLUE, RED, 0x80FF0000, //
                                                      BLUE, CLEAR, GREEN}));

    BitmapData merged(2, 2, true, BLUE);
    merged.copyPixels(*src, src->rect(), {0, 0}, true);
    EXPECT_EQ(pixelsOf(merged), (std::vector<uint32_t>{RED, 0xFF80007F, BLUE, GREEN}));

    // A source rectangle hanging off the source's top-left copies only its inside part, at its own offset.
    BitmapData offset(3, 3);
    offset.copyPixels(*src, {-1, -1, 2, 2}, {0, 0});
    EXPECT_EQ(pixelsOf(offset),
              (std::vector<uint32_t>{CLEAR, CLEAR, CLEAR, CLEAR, RED, CLEAR, CLEAR, CLEAR, CLEAR}));

    BitmapData untouched(3, 3);
    const uint64_t before = untouched.version();
    untouched.copyPixels(*src, {-32, -32, 32, 32}, {0, 0}, true); // a tile id of -1: nothing
    untouched.copyPixels(*src, src->rect(), {3, 0});              // lands past the right edge
    EXPECT_EQ(untouched.version(), before);

    // Copies within one image read the source before overwriting it.
    auto strip = imageOf(4, 1, {A, B, C, D});
    strip->copyPixels(*strip, {0, 0, 3, 1}, {1, 0});
    EXPECT_EQ(pixelsOf(*strip), (std::vector<uint32_t>{A, A, B, C}));
}

TEST(BitmapData, FlipsAndTurnsMovePixelsAndKeepTheInput) {
    // A B C
    // D E F
    auto image = imageOf(3, 2, {A, B, C, D, E, F});
    struct Case {
        const char* name;
        std::shared_ptr<BitmapData> result;
        int width, height;
        std::vector<uint32_t> pixels;
    };
    const Case cases[] = {
        {"x", image->flippedX(), 3, 2, {C, B, A, F, E, D}},
        {"y", image->flippedY(), 3, 2, {D, E, F, A, B, C}},
        {"diagonal", image->flippedDiagonal(), 2, 3, {A, D, B, E, C, F}},
        {"quarter clockwise", image->rotated(1), 2, 3, {D, A, E, B, F, C}},
        {"half", image->rotated(2), 3, 2, {F, E, D, C, B, A}},
        {"quarter counter-clockwise", image->rotated(-1), 2, 3, {C, F, B, E, A, D}},
        {"full turn", image->rotated(4), 3, 2, {A, B, C, D, E, F}},
        {"clone", image->clone(), 3, 2, {A, B, C, D, E, F}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result->width(), c.width) << c.name;
        EXPECT_EQ(c.result->height(), c.height) << c.name;
        EXPECT_EQ(pixelsOf(*c.result), c.pixels) << c.name;
    }
    EXPECT_EQ(pixelsOf(*image), (std::vector<uint32_t>{A, B, C, D, E, F}));

    BitmapData tile(32, 32);
    tile.setPixel32(3, 0, RED);
    EXPECT_EQ(tile.flippedDiagonal()->getPixel32(0, 3), RED);
}

TEST(BitmapData, DrawThroughMatrixMapsPixelCentres) {
    auto image = imageOf(3, 2, {A, B, C, D, E, F});

    // A quarter turn clockwise about the origin, moved back into view, equals rotated(1).
    Matrix quarter;
    quarter.rotate(std::numbers::pi / 2).translate(2, 0);
    BitmapData turned(2, 3);
    turned.draw(*image, quarter);
    EXPECT_EQ(pixelsOf(turned), pixelsOf(*image->rotated(1)));

    Matrix doubled;
    doubled.scale(2, 2).translate(1, 0);
    BitmapData big(7, 4, true, WHITE);
    big.draw(*image, doubled);
    EXPECT_EQ(pixelsOf(big), (std::vector<uint32_t>{WHITE, A, A, B, B, C, C, //
                                                    WHITE, A, A, B, B, C, C, //
                                                    WHITE, D, D, E, E, F, F, //
                                                    WHITE, D, D, E, E, F, F}));

    Matrix mirrored{-1, 0, 0, 1, 3, 0}; // a negative scale mirrors
    BitmapData flipped(3, 2);
    flipped.draw(*image, mirrored);
    EXPECT_EQ(pixelsOf(flipped), pixelsOf(*image->flippedX()));

    auto self = image->clone(); // drawn onto itself, mirrored: reads the picture as it was
    self->draw(*self, mirrored);
    EXPECT_EQ(pixelsOf(*self), pixelsOf(*image->flippedX()));

    const Rectangle clip{1, 0, 1, 2};
    BitmapData clipped(3, 2);
    clipped.draw(*image, Matrix{}, nullptr, false, &clip);
    EXPECT_EQ(pixelsOf(clipped), (std::vector<uint32_t>{CLEAR, B, CLEAR, CLEAR, E, CLEAR}));
}

TEST(BitmapData, DrawBlendsAndAppliesTheColourTransform) {
    auto half = imageOf(1, 1, {0x80FF0000});
    BitmapData target(2, 1, true, BLUE);
    ColorTransform toGreen = ColorTransform::tint(0x00FF00, 1);
    target.draw(*half, Matrix{1, 0, 0, 1, 1, 0}, &toGreen);
    EXPECT_EQ(target.getPixel32(0, 0), BLUE);
    EXPECT_EQ(target.getPixel32(1, 0), 0xFF00807Fu); // half green over blue

    BitmapData opaque(1, 1, false, WHITE);
    opaque.draw(*imageOf(1, 1, {0x80000000}), Matrix{});
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF7F7F7Fu);
}

TEST(BitmapData, SmoothingInterpolatesWithClampedEdgesAndNoColourBleed) {
    auto pair = imageOf(2, 1, {0xFF000000, WHITE});
    Matrix stretch;
    stretch.scale(2, 1);
    BitmapData smooth(4, 1);
    smooth.draw(*pair, stretch, nullptr, true);
    // Pixel centres at source x 0.25, 0.75, 1.25, 1.75; the outer ones clamp to the edge pixels.
    EXPECT_EQ(pixelsOf(smooth), (std::vector<uint32_t>{0xFF000000, 0xFF404040, 0xFFBFBFBF, WHITE}));

    auto redAndNothing = imageOf(2, 1, {RED, CLEAR});
    Matrix half;
    half.scale(0.5, 1); // one destination pixel samples both source pixels equally
    BitmapData mixed(1, 1);
    mixed.draw(*redAndNothing, half, nullptr, true);
    EXPECT_EQ(mixed.getPixel32(0, 0), 0x80FF0000u);
}

// Opaque neighbours are mixed by their distances alone, as the textbook's bilinear sample is.
TEST(BitmapData, SmoothingMixesOpaqueNeighboursByDistance) {
    const std::vector<uint32_t> corners{0xFF000000, 0xFFFFFFFF, 0xFFFF2000, 0xFF10A0F0};
    BitmapData scaled(8, 8);
    scaled.draw(*imageOf(2, 2, corners), Matrix().scale(4, 4), nullptr, true);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The pixel's centre in the source, clamped to the outer pixels' centres.
            const double u = std::clamp((x + 0.5) / 4 - 0.5, 0.0, 1.0),
                         v = std::clamp((y + 0.5) / 4 - 0.5, 0.0, 1.0);
            const uint32_t got = scaled.getPixel32(x, y);
            EXPECT_EQ(got >> 24, 0xFFu);
            for (const int shift : {0, 8, 16}) {
                const auto c = [&](int i) { return double((corners[size_t(i)] >> shift) & 0xFF); };
                const double expected =
                    (c(0) * (1 - u) + c(1) * u) * (1 - v) + (c(2) * (1 - u) + c(3) * u) * v;
                EXPECT_NEAR(double((got >> shift) & 0xFF), expected, 1.0)
                    << x << "," << y << " shift " << shift;
            }
        }
}

// Halving with smoothing averages blocks of four pixels directly; it must give what the general sampler
// gives for the same pixel centres (a tilt far below a fixed-point step sends the draw through it).
TEST(BitmapData, SmoothedHalvingMatchesTheGeneralSampler) {
    constexpr int WIDE = 23, HIGH = 14; // odd: the last column has no partner
    std::vector<uint32_t> pixels = mixedPixels(WIDE * HIGH, 3);
    for (int i = 0; i < WIDE * HIGH; i += 9) // blocks of one colour, blank ones among them
        pixels[size_t(i)] = pixels[size_t(i) + 1] = pixels[size_t(std::min(i + WIDE, WIDE * HIGH - 2))] =
            pixels[size_t(std::min(i + WIDE + 1, WIDE * HIGH - 1))] = i % 2 ? 0x00123456u : 0x80FF8000u;
    const auto source = imageOf(WIDE, HIGH, pixels);
    const ColorTransform tint = ColorTransform::tint(0x3366CC, 0.5);
    for (const uint32_t below : {0u, 0xFF204060u, 0x80FFFFFFu})
        for (const ColorTransform* colors : {static_cast<const ColorTransform*>(nullptr), &tint}) {
            BitmapData halved(14, 9, true, below), sampled(14, 9, true, below);
            halved.draw(*source, Matrix{0.5, 0, 0, 0.5, 2, 1}, colors, true);
            sampled.draw(*source, Matrix{0.5, 1e-12, 0, 0.5, 2, 1}, colors, true);
            EXPECT_EQ(pixelsOf(halved), pixelsOf(sampled)) << std::hex << below;
            EXPECT_NE(pixelsOf(halved), pixelsOf(BitmapData(14, 9, true, below)));
        }
}

// Drawing into an area known to be blank writes pixels without blending; it must give what blending
// over transparent pixels gives, for turned, mirrored and scaled draws, sampled either way.
TEST(BitmapData, DrawingOverNothingMatchesBlendingOverNothing) {
    constexpr int WIDE = 19, HIGH = 13, SIDE = 40;
    const std::vector<uint32_t> pixels = mixedPixels(WIDE * HIGH, 5);
    const Matrix turned = Matrix().rotate(0.6).translate(20, 2);
    const Matrix mirrored{-1.5, 0, 0, 2, 35, 3};
    const Matrix slanted{1.2, 0.7, -0.4, 1.6, 12, -3};
    for (const Matrix& matrix : {turned, mirrored, slanted})
        for (const bool smoothing : {false, true}) {
            std::vector<uint32_t> written(SIDE * SIDE, 0), blended(SIDE * SIDE, 0);
            const AffineDraw::Source source{pixels.data(), WIDE, HIGH};
            AffineDraw::draw(source, {written.data(), SIDE, 0, 0, SIDE, SIDE, 0, true}, matrix, nullptr,
                             smoothing);
            AffineDraw::draw(source, {blended.data(), SIDE, 0, 0, SIDE, SIDE, 0, false}, matrix, nullptr,
                             smoothing);
            EXPECT_EQ(written, blended) << matrix.a << "," << matrix.b << " smoothing " << smoothing;
            EXPECT_NE(written, std::vector<uint32_t>(SIDE * SIDE, 0));
        }
}

TEST(BitmapData, ColorTransformAndTintChangeOnlyTheirArea) {
    BitmapData image(2, 1, true, 0x80204060);
    ColorTransform invert{-1, -1, -1, 1, 255, 255, 255, 0};
    image.colorTransform({1, 0, 1, 1}, invert);
    EXPECT_EQ(image.getPixel32(0, 0), 0x80204060u);
    EXPECT_EQ(image.getPixel32(1, 0), 0x80DFBF9Fu);

    image.tint(0x000000, 0.5);
    EXPECT_EQ(image.getPixel32(0, 0), 0x80102030u);
}

TEST(BitmapData, VersionChangesWithEveryPixelChangeOnly) {
    BitmapData image(4, 4), other(4, 4);
    EXPECT_NE(image.version(), other.version());
    uint64_t last = image.version();
    const auto changed = [&] {
        const bool moved = image.version() != last;
        last = image.version();
        return moved;
    };
    image.getPixel32(1, 1);
    (void)image.pixels();
    EXPECT_FALSE(changed());
    image.setPixel32(1, 1, RED);
    EXPECT_TRUE(changed());
    image.fillRect({10, 10, 2, 2}, RED); // outside
    EXPECT_FALSE(changed());
    image.fillRect({0, 0, 2, 2}, RED);
    EXPECT_TRUE(changed());
    image.draw(other, Matrix{});
    EXPECT_TRUE(changed());
    image.applyFilter(BlurFilter{});
    EXPECT_TRUE(changed());
    image.writablePixels()[0] = GREEN;
    EXPECT_TRUE(changed());
}

TEST(BitmapData, DisposeFreesAndLeavesANoOpImage) {
    BitmapData image(8, 8, true, RED);
    const uint64_t before = image.version();
    image.dispose();
    EXPECT_NE(image.version(), before);
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.pixels(), nullptr);
    EXPECT_EQ(image.getPixel32(0, 0), 0u);
    image.fillRect({0, 0, 8, 8}, RED);
    image.copyPixels(BitmapData(2, 2, true, RED), {0, 0, 2, 2}, {0, 0});
    image.draw(BitmapData(2, 2, true, RED), Matrix{});
    image.applyFilter(BlurFilter{});
    EXPECT_EQ(image.flippedX()->width(), 0);
    EXPECT_FALSE(image.savePNG(::testing::TempDir() + "/disposed.png"));
}

TEST(BitmapData, NonsenseNumbersChangeNothingOrStayInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    auto src = imageOf(2, 2, {RED, RED, RED, RED});
    BitmapData image(4, 4, true, BLUE);
    image.fillRect({nan, 0, 2, inf}, GREEN); // NaN reads as 0, infinity as a huge size
    image.copyPixels(*src, {nan, nan, nan, nan}, {inf, -inf}, true);
    for (const Matrix& m :
         {Matrix{nan, 0, 0, 1, 0, 0}, Matrix{1, 0, 0, 1, nan, 0}, Matrix{1e-300, 0, 0, 1e-300, 0, 0},
          Matrix{inf, 0, 0, inf, 0, 0}, Matrix{1, 0, 0, 1, 1e300, -1e300}})
        image.draw(*src, m, nullptr, true);
    ColorTransform broken{nan, inf, -inf, 1, nan, 0, 0, inf};
    image.colorTransform(image.rect(), broken);
    image.applyFilter(GlowFilter{0xFFFFFF, nan, inf, nan, inf, 1 << 30, false, false});
    image.applyFilter(DropShadowFilter{inf, nan, 0, 1, 2, 2, nan, 1, false, false, false});
    EXPECT_EQ(image.width(), 4); // survived, and under the sanitizers nothing overflowed
}
