#include "zarn2D/rendering/AutoPainter.h"

#include "zarn2D/TmxProfile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

using namespace zarn;
using namespace zarn::rendering;
using platform::BitmapData;

namespace {

// A stand-in for the wall sheet: every tile is flat in a colour that names its column and row.
uint32_t tileColour(int column, int row) {
    return 0xFF000000u | uint32_t(column) << 16 | uint32_t(row) << 8 | 0x7Fu;
}

const BitmapData& wallSheet() {
    static BitmapData sheet(320, 160, true, 0);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 10; ++column) {
            sheet.fillRect({column * 32.0, row * 32.0, 32, 32}, tileColour(column, row));
        }
    }
    return sheet;
}

Z2dObject wall(double x, double y, double width = 1, double height = 1) {
    return {"puffet.blocks.Wall", x, y, width, height, {}};
}

Z2dDocument level(std::vector<Z2dObject> objects, double width = 10, double height = 10) {
    return {{"TestLevel", "puffet.base.PuffetStage", width, height}, std::move(objects)};
}

// The sheet tile drawn for the level's cell (x, y), or 0 when none.
uint32_t paintedAt(const Z2dDocument& document, int x, int y) {
    const AutoPainter::WallMask mask = AutoPainter::convertTMX(document);
    const auto painted = AutoPainter::paint(mask, wallSheet());
    return painted->getPixel32((x - mask.originX) * 32 + 16, (y - mask.originY) * 32 + 16);
}

} // namespace

TEST(AutoPainter, TilesAreFoundByTheirCode) {
    EXPECT_EQ(AutoPainter::getRectFromBitmaskID("0"), (platform::Rectangle{160, 32, 32, 32}));
    EXPECT_EQ(AutoPainter::getRectFromBitmaskID("255c", 16), (platform::Rectangle{16, 64, 16, 16}));
    EXPECT_EQ(AutoPainter::getRectFromBitmaskID("3"), platform::Rectangle{});
    std::set<std::string> codes;
    for (const auto& row : AutoPainter::bitwiseTiles)
        codes.insert(row.begin(), row.end());
    EXPECT_EQ(codes.size(), 50u); // 47 codes, 255 in three variants, and the unused 256
}

TEST(AutoPainter, WallCodesFromTheNeighbours) {
    const Z2dDocument single = level({wall(3, 3)});
    EXPECT_EQ(paintedAt(single, 3, 3), tileColour(5, 1)); // code 0
    EXPECT_EQ(paintedAt(single, 4, 3), 0u);               // open cells draw nothing

    const Z2dDocument bar = level({wall(3, 3, 3, 1)});
    EXPECT_EQ(paintedAt(bar, 3, 3), tileColour(1, 3)); // 4
    EXPECT_EQ(paintedAt(bar, 4, 3), tileColour(2, 3)); // 68
    EXPECT_EQ(paintedAt(bar, 5, 3), tileColour(3, 3)); // 64

    const Z2dDocument block = level({wall(3, 3, 3, 3), {"puffet.Player", 8, 8, 1, 1, {}}});
    EXPECT_EQ(paintedAt(block, 3, 3), tileColour(1, 0)); // 28
    EXPECT_EQ(paintedAt(block, 5, 5), tileColour(3, 2)); // 193: north, west and north-west
    EXPECT_THAT(paintedAt(block, 4, 4),
                ::testing::AnyOf(tileColour(2, 1), tileColour(0, 3), tileColour(1, 4))); // 255 in a variant

    // A diagonal neighbour alone adds nothing: two walls touching at a corner are both code 0.
    const Z2dDocument corner = level({wall(3, 3), wall(4, 4)});
    EXPECT_EQ(paintedAt(corner, 3, 3), tileColour(5, 1));
}

TEST(AutoPainter, OutsideTheMaskCountsAsWall) {
    const Z2dDocument edge = level({wall(0, 3)});
    EXPECT_EQ(paintedAt(edge, 0, 3), tileColour(3, 3)); // west counts as wall: code 64
}

TEST(AutoPainter, MaskSizeFollowsTheMapAndStartsAtTheSmallestPosition) {
    const AutoPainter::WallMask plain = AutoPainter::convertTMX(level({wall(0, 0)}, 20, 15));
    EXPECT_EQ(plain.image->width(), 24);
    EXPECT_EQ(plain.image->height(), 19);
    EXPECT_EQ(plain.originX, 0);

    // Walls at negative cells keep their art: the mask starts at the smallest object position.
    const Z2dDocument shifted = level({wall(-3, -2, 2, 1), {"puffet.Player", -1.5, 4, 1, 1, {}}}, 20, 15);
    const AutoPainter::WallMask mask = AutoPainter::convertTMX(shifted);
    EXPECT_EQ(mask.originX, -3);
    EXPECT_EQ(mask.originY, -2);
    EXPECT_EQ(mask.image->width(), 27);
    EXPECT_EQ(mask.image->getPixel32(0, 0), 0xFF000000u);
    // The bar's east end on the mask's top edge: west, and north outside the mask, make code 193.
    EXPECT_EQ(paintedAt(shifted, -2, -2), tileColour(3, 2));

    // Walls beyond the map's bounds are not cut off.
    const AutoPainter::WallMask wide = AutoPainter::convertTMX(level({wall(30, 1)}, 20, 15));
    EXPECT_EQ(wide.image->width(), 35);
    EXPECT_EQ(wide.image->getPixel32(30, 1), 0xFF000000u);
}

TEST(AutoPainter, ALevelWithoutWallsPaintsNothing) {
    const Z2dDocument empty = level({{"puffet.Player", 2, 2, 1, 1, {}}}, 6, 4);
    const auto painted = AutoPainter::paint(AutoPainter::convertTMX(empty), wallSheet());
    EXPECT_EQ(painted->width(), 320);
    for (int y = 0; y < painted->height(); y += 7) {
        for (int x = 0; x < painted->width(); x += 7)
            ASSERT_EQ(painted->getPixel32(x, y), 0u);
    }
    EXPECT_EQ(AutoPainter::convertTMX(level({}, 0, 0)).image->width(), 4); // no objects at all
}

TEST(AutoPainter, HugeLevelsStayWithinOneImage) {
    const AutoPainter::WallMask mask =
        AutoPainter::convertTMX(level({wall(-1000, -1000), wall(1000, 1000)}, 256, 256));
    EXPECT_EQ(mask.image->width(), 256);
    EXPECT_EQ(mask.image->height(), 256);
}

TEST(AutoPainter, PaintedBackgroundOfAMapSitsAtTheMaskOrigin) {
    const TmxProfile map = TmxProfile::parse(R"(<map width="4" height="4" tilewidth="32" tileheight="32">
        <objectgroup><object type="puffet.blocks.Wall" x="-64" y="32" width="32" height="32"/>
        <object type="puffet.Player" x="32" y="32" width="32" height="32"/></objectgroup></map>)");
    const auto background = AutoPainter::getPaintedBG(map, wallSheet());
    EXPECT_EQ(background->x, -64);
    EXPECT_EQ(background->y, 0);
    EXPECT_EQ(background->bitmapData->getPixel32(16, 48), tileColour(3, 3)); // west of it lies outside: 64
}
