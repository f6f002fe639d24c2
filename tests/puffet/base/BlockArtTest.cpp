/*
 * Checks which template cells BlockArt picks for an object of a given size, and how it paints them
 * into a picture. The first tests read the list from cells(), either raw, where order and count
 * matter, or through topCells(), which keeps what stays visible on each tile. The later tests run
 * compose() and read pixels back. templateSheet() gives each template cell a colour of its own and
 * cellColour() recomputes it, so one pixel is enough to tell which cell was copied there.
 */
#include "puffet/base/BlockArt.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <utility>

using platform::BitmapData;
using puffet::BlockArt;
using Layout = BlockArt::Layout;

namespace {

constexpr double T = 32;

// The template cell left on top of each tile of a w x h object.
std::map<std::pair<int, int>, std::pair<int, int>> topCells(Layout layout, int w, int h) {
    std::map<std::pair<int, int>, std::pair<int, int>> top;
    // The list is in drawing order, so a later cell for the same tile replaces the earlier one,
    // just as it would cover it in the picture.
    for (const auto& c : BlockArt::cells(layout, w, h))
        top[{c.i, c.j}] = {c.column, c.row};
    return top;
}

// A 4 x 4-tile template whose cell (c, r) is filled with colour 0xFF000000 | (c * 16 + r + 1).
std::unique_ptr<BitmapData> templateSheet() {
    auto sheet = std::make_unique<BitmapData>(int(4 * T), int(4 * T));
    // Cell (3, 2) gets 3 * 16 + 2 + 1 = 51 in the low byte. The + 1 keeps cell (0, 0) apart from
    // plain opaque black.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            sheet->fillRect({c * T, r * T, T, T}, 0xFF000000u | uint32_t(c * 16 + r + 1));
    return sheet;
}

// Has to use the same formula as templateSheet(), or the pixel comparisons mean nothing.
uint32_t cellColour(int c, int r) {
    return 0xFF000000u | uint32_t(c * 16 + r + 1);
}

} // namespace

// On each axis index 0 serves an object one tile long; longer ones use 1 for the first tile, 3 for
// the last and 2 between them. A 3 x 1 therefore takes row 0 and columns 1, 2, 3.
TEST(BlockArtTest, RectanglePicksCellsByPlace) {
    using Top = std::map<std::pair<int, int>, std::pair<int, int>>;
    EXPECT_EQ(topCells(Layout::Rect, 1, 1), (Top{{{0, 0}, {0, 0}}}));
    EXPECT_EQ(topCells(Layout::Rect, 2, 2),
              (Top{{{0, 0}, {1, 1}}, {{1, 0}, {3, 1}}, {{0, 1}, {1, 3}}, {{1, 1}, {3, 3}}}))
        << "a 2 x 2 shows only the corners";
    EXPECT_EQ(topCells(Layout::Rect, 1, 3), (Top{{{0, 0}, {0, 1}}, {{0, 1}, {0, 2}}, {{0, 2}, {0, 3}}}));
    EXPECT_EQ(topCells(Layout::Rect, 3, 1), (Top{{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {3, 0}}}));
    const Top three = topCells(Layout::Rect, 3, 3);
    EXPECT_EQ(three.at({1, 1}), std::make_pair(2, 2));
    EXPECT_EQ(three.at({1, 0}), std::make_pair(2, 1));
    EXPECT_EQ(three.at({0, 1}), std::make_pair(1, 2));
    EXPECT_EQ(three.at({2, 1}), std::make_pair(3, 2));
    EXPECT_EQ(three.at({1, 2}), std::make_pair(2, 3));
    // topCells() would hide a tile drawn twice, so the raw count is checked: 3 * 3 = 9.
    EXPECT_EQ(BlockArt::cells(Layout::Rect, 3, 3).size(), 9u) << "every tile gets exactly one cell";
}

TEST(BlockArtTest, PistonStripsDrawTheirCapsOverTheMiddle) {
    const auto one = BlockArt::cells(Layout::PistonVert, 1, 1);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(one[0], (BlockArt::Cell{0, 0, 0, 2})) << "middle cell first";
    EXPECT_EQ(one[1], (BlockArt::Cell{0, 0, 0, 1}));
    EXPECT_EQ(one[2], (BlockArt::Cell{0, 0, 0, 3}));
    const auto tall = BlockArt::cells(Layout::PistonVert, 1, 3);
    // Three middle cells and one cap for each end: 3 + 2 = 5.
    EXPECT_EQ(tall.size(), 5u) << "the middle cell under both caps";
    const auto wide = topCells(Layout::PistonHorz, 3, 3);
    EXPECT_EQ(wide.at({0, 0}), std::make_pair(1, 1)) << "corners over the edges";
    EXPECT_EQ(wide.at({1, 0}), std::make_pair(2, 1));
    EXPECT_EQ(wide.at({0, 1}), std::make_pair(1, 2));
    // With only two rows each tile is an end, so the caps (rows 1 and 3) hide the middle row 2.
    const auto vert = topCells(Layout::PistonVert, 3, 2);
    EXPECT_EQ(vert.at({1, 0}), std::make_pair(2, 1));
    EXPECT_EQ(vert.at({1, 1}), std::make_pair(2, 3));
}

TEST(BlockArtTest, ComposeCopiesTemplateCellsAndCentresTheGlyph) {
    const auto sheetPtr = templateSheet();
    const BitmapData& sheet = *sheetPtr;
    BitmapData picture(int(3 * T), int(3 * T));
    // These 8 x 8 pixels lie in template cell (0, 0), which a 3 x 3 object doesn't use, so that
    // colour in the picture can only come from the glyph.
    const platform::Rectangle glyph{0, 0, 8, 8};
    BlockArt::compose(Layout::RectGlyph, sheet, {0, 0, 4 * T, 4 * T}, picture, T, &glyph);
    EXPECT_EQ(picture.getPixel32(0, 0), cellColour(1, 1));
    EXPECT_EQ(picture.getPixel32(int(2 * T) + 5, int(T) + 5), cellColour(3, 2));
    // Pixel 41 is past the glyph, which covers 32 to 39, so the middle cell shows again.
    EXPECT_EQ(picture.getPixel32(int(T) + 9, int(T) + 9), cellColour(2, 2));
    EXPECT_EQ(picture.getPixel32(int(T) + 1, int(T) + 1), cellColour(0, 0)) << "the glyph sits at (32, 32)";

    BitmapData strip(int(T), int(2 * T));
    BlockArt::compose(Layout::RectGlyph, sheet, {0, 0, 4 * T, 4 * T}, strip, T, &glyph);
    // The offset centres a whole tile, not the 8 px glyph: (64 - 32) / 2 = 16 down, and (32 - 32)
    // / 2 = 0 across.
    EXPECT_EQ(strip.getPixel32(1, 17), cellColour(0, 0)) << "on a 1 x 2 the glyph sits at (0, 16)";
    EXPECT_EQ(strip.getPixel32(1, 15), cellColour(0, 1));
}

TEST(BlockArtTest, FillRepeatsTheRegionOneTileApart) {
    BitmapData source(int(2 * T), int(T));
    source.fillRect({0, 0, T, T}, 0xFF0000FF);
    source.fillRect({T, 0, T, T}, 0xFF00FF00);
    BitmapData picture(int(3 * T), int(T));
    BlockArt::compose(Layout::Fill, source, {0, 0, 2 * T, T}, picture, T);
    // Two source widths cover three tiles: copies at 0 and 32 px, the second over the first.
    EXPECT_EQ(picture.getPixel32(1, 1), 0xFF0000FFu);
    // The first copy left its second colour here. The copy at 32 px covers it with its first
    // colour, which a step of the full 64 px source width would not do.
    EXPECT_EQ(picture.getPixel32(int(T) + 1, 1), 0xFF0000FFu);
    EXPECT_EQ(picture.getPixel32(int(2 * T) + 1, 1), 0xFF00FF00u);
}
