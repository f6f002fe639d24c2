#include "zarn2D/rendering/TileLayerPainter.h"

#include "support/FixtureFile.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/rendering/Render.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

using namespace zarn;
using namespace zarn::rendering;
using platform::BitmapData;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::shared_ptr<BitmapData> fixtureImage(const std::string& name) {
    return BitmapData::loadPNG(std::string(QUENDLE_FIXTURE_DIR) + "/maps/" + name);
}

std::vector<TileLayerPainter::Sheet> fixtureSheets(const TmxProfile& map) {
    std::vector<TileLayerPainter::Sheet> sheets;
    for (const TmxProfile::Tileset& tileset : map.tilesets) {
        sheets.push_back(
            {&tileset, fixtureImage("tiles/" + Render::tilesetAssetName(tileset.name) + ".png")});
    }
    return sheets;
}

// Colours of the bricks fixture: each tile is flat, with a white 8 x 8 corner square at its top left
// and a black 4 x 4 notch at x 12..15 of its top edge.
constexpr uint32_t RED = 0xFFC03030, GREEN = 0xFF30A040, WHITE = 0xFFFFFFFF, BLACK = 0xFF000000;
constexpr uint32_t CYAN = 0xFF20C0C0, PURPLE = 0xFF8040A0;

} // namespace

TEST(TileLayerPainter, DrawsSeveralTilesetsWithFlipsLikeTiled) {
    const TmxProfile map = TmxProfile::parse(readFixtureFile("maps/tilesets.tmx"));
    std::vector<std::string> problems;
    const auto image = TileLayerPainter::paintTilesets(map, fixtureSheets(map), 32, &problems);
    EXPECT_TRUE(problems.empty());
    // The reference was drawn by the map editor's own renderer (tmxrasterizer), hidden layer left out.
    const auto tiled = fixtureImage("tilesets.tiled.png");
    ASSERT_TRUE(image && tiled);
    ASSERT_EQ(image->width(), tiled->width());
    ASSERT_EQ(image->height(), tiled->height());
    int different = 0;
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x)
            different += image->getPixel32(x, y) != tiled->getPixel32(x, y);
    }
    EXPECT_EQ(different, 0);
}

TEST(TileLayerPainter, AppliesEachFlipToTheTile) {
    const TmxProfile map = TmxProfile::parse(readFixtureFile("maps/tilesets.tmx"));
    const auto image = TileLayerPainter::paintTilesets(map, fixtureSheets(map), 32, nullptr);
    const auto at = [&](int column, int row, int x, int y) {
        return image->getPixel32(column * 32 + x, row * 32 + y);
    };
    // Row 0: tile 1 plain under the glass tile's opaque left half, tile 2 mirrored left to right, tile 3
    // top to bottom.
    EXPECT_EQ(at(0, 0, 4, 4), CYAN);
    EXPECT_EQ(at(0, 0, 20, 4), RED);
    EXPECT_EQ(at(1, 0, 28, 4), WHITE);
    EXPECT_EQ(at(1, 0, 17, 1), BLACK);
    EXPECT_EQ(at(1, 0, 4, 4), GREEN);
    EXPECT_EQ(at(2, 0, 4, 28), WHITE);
    EXPECT_EQ(at(2, 0, 13, 30), BLACK);
    // Row 1, cell 0: tile 1 diagonal then horizontal, a quarter turn clockwise: notch on the right edge.
    EXPECT_EQ(at(0, 1, 28, 4), WHITE);
    EXPECT_EQ(at(0, 1, 30, 13), BLACK);
    EXPECT_EQ(at(0, 1, 4, 4), RED);
    // Row 1, cell 3: tile 4 with all three flips, mirrored across the other diagonal.
    EXPECT_EQ(at(3, 1, 28, 28), WHITE);
    EXPECT_EQ(at(3, 1, 30, 17), BLACK);
    EXPECT_EQ(at(3, 1, 4, 4), 0xFFD0B020);
    // Row 2: an empty cell under glass tile 0 turned across its diagonal (opaque half now on top).
    EXPECT_EQ(at(0, 2, 20, 4), CYAN);
    EXPECT_EQ(at(0, 2, 20, 20), 0u);
    // The glass tile's transparent half shows the layer below.
    EXPECT_EQ(at(3, 0, 20, 4), PURPLE);
    EXPECT_EQ(at(3, 0, 20, 20), 0xFFD0B020); // yellow tile 4 under the glass's transparent half
}

TEST(TileLayerPainter, HiddenOnlyLayerGivesATransparentImageOfFullSize) {
    const TmxProfile map = TmxProfile::parse(R"(<map width="3" height="2" tilewidth="32" tileheight="32">
        <tileset firstgid="1" name="bricks"/>
        <layer width="3" height="2" visible="0"><data encoding="csv">1,1,1,1,1,1</data></layer></map>)");
    const auto image = TileLayerPainter::paintTilesets(map, fixtureSheets(map), 32, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 96);
    EXPECT_EQ(image->height(), 64);
    EXPECT_EQ(image->getPixel32(40, 40), 0u);
}

TEST(TileLayerPainter, MapWithoutLayersGivesNoImage) {
    const TmxProfile map = TmxProfile::parse(R"(<map width="3" height="2" tilewidth="32" tileheight="32">
        <objectgroup name="Object Layer 1"/></map>)");
    EXPECT_EQ(TileLayerPainter::paintTilesets(map, {}, 32, nullptr), nullptr);
    BitmapData sheet(64, 64);
    EXPECT_EQ(TileLayerPainter::paintSingleSheet(map, sheet, 32), nullptr);
}

TEST(TileLayerPainter, SkipsAndReportsCellsItCannotDraw) {
    const TmxProfile map = TmxProfile::parse(R"(<map width="6" height="1" tilewidth="32" tileheight="32">
        <tileset firstgid="3" name="bricks"/>
        <tileset firstgid="10" name="nowhere"/>
        <tileset firstgid="20" name="sliver"/>
        <layer width="6" height="1"><data encoding="csv">1,3,10,11,20,9</data></layer></map>)");
    std::vector<TileLayerPainter::Sheet> sheets = fixtureSheets(map);
    sheets[2].image = std::make_shared<BitmapData>(16, 64, true, 0xFFFFFFFF); // narrower than a tile
    std::vector<std::string> problems;
    const auto image = TileLayerPainter::paintTilesets(map, sheets, 32, &problems);
    EXPECT_EQ(image->getPixel32(32 + 20, 20), RED); // id 3 is tile 0 of the first set
    for (int cell : {0, 2, 3, 4, 5})
        EXPECT_EQ(image->getPixel32(cell * 32 + 20, 20), 0u) << cell;
    EXPECT_THAT(problems,
                ElementsAre(HasSubstr("tile id 1 belongs to no tileset; 1 cell(s)"),
                            HasSubstr("tileset \"bricks\" has no tile 6; 1 cell(s)"),
                            HasSubstr("tileset \"nowhere\" has no image \"nowhere_32\"; 2 cell(s)"),
                            HasSubstr("tileset \"sliver\" has an image narrower than a tile; 1 cell(s)")));
}

TEST(TileLayerPainter, TilesetsAreFoundByTheLargestFirstIdNotAbove) {
    // 49 tiles in the first set: id 49 is its last tile, id 50 the first of the second set.
    BitmapData first(224, 224, true, 0), second(32, 32, true, 0xFF00FF00);
    first.fillRect({192, 192, 32, 32}, 0xFF0000FF); // tile 48 of a 7-per-row sheet
    first.fillRect({32, 32, 32, 32}, 0xFFFF0000);   // tile 8: column 1, row 1
    const TmxProfile map = TmxProfile::parse(R"(<map width="3" height="1" tilewidth="32" tileheight="32">
        <tileset firstgid="50" name="b"/><tileset firstgid="1" name="a"/>
        <layer width="3" height="1"><data encoding="csv">49,50,9</data></layer></map>)");
    const std::vector<TileLayerPainter::Sheet> sheets{
        {&map.tilesets[0], std::shared_ptr<BitmapData>(second.clone())},
        {&map.tilesets[1], std::shared_ptr<BitmapData>(first.clone())}};
    const auto image = TileLayerPainter::paintTilesets(map, sheets, 32, nullptr);
    EXPECT_EQ(image->getPixel32(5, 5), 0xFF0000FFu);
    EXPECT_EQ(image->getPixel32(37, 5), 0xFF00FF00u);
    EXPECT_EQ(image->getPixel32(69, 5), 0xFFFF0000u);
}

TEST(TileLayerPainter, EachLayerReadsRowsOfItsOwnWidth) {
    // In a 20 x 20 map, entry 45 lands on column 5, row 2.
    std::string csv;
    for (int k = 0; k < 400; ++k)
        csv += (k == 45 ? "1" : "0") + std::string(k < 399 ? "," : "");
    const TmxProfile map = TmxProfile::parse(R"(<map width="20" height="20" tilewidth="32" tileheight="32">
        <tileset firstgid="1" name="bricks"/><layer width="20" height="20"><data encoding="csv">)" +
                                             csv + "</data></layer></map>");
    const auto image = TileLayerPainter::paintTilesets(map, fixtureSheets(map), 32, nullptr);
    EXPECT_EQ(image->getPixel32(5 * 32 + 20, 2 * 32 + 20), RED);
    EXPECT_EQ(image->getPixel32(4 * 32 + 20, 2 * 32 + 20), 0u);
}

TEST(TileLayerPainter, SingleSheetDrawsEveryLayerWithoutFlips) {
    const TmxProfile map = TmxProfile::parse(R"(<map width="3" height="2" tilewidth="32" tileheight="32">
        <layer width="3" height="2" visible="0"><data encoding="csv">1,2,0,2147483649,4,3</data></layer></map>)");
    const auto sheet = fixtureImage("tiles/bricks_32.png");
    const auto image = TileLayerPainter::paintSingleSheet(map, *sheet, 32);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixel32(20, 20), RED); // visibility is not read by the single-sheet renderer
    EXPECT_EQ(image->getPixel32(52, 20), GREEN);
    EXPECT_EQ(image->getPixel32(84, 20), 0u);
    EXPECT_EQ(image->getPixel32(20, 52), 0u); // a flagged id names no tile here
    EXPECT_EQ(image->getPixel32(52, 52), 0xFFD0B020u);
}

TEST(TileLayerPainter, MissingTilesetLeavesItsCellsEmptyAndSaysSo) {
    const TmxProfile map = TmxProfile::parse(readFixtureFile("maps/bad/missing-tileset.tmx"));
    const Render::TilesetImages fromFixtures = [](const std::string& name) {
        return fixtureImage("tiles/" + name + ".png");
    };
    std::vector<std::string> problems;
    const auto background = Render::fullTmxBmp(map, fromFixtures, nullptr, &problems);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->bitmapData->getPixel32(20, 20), RED);
    EXPECT_EQ(background->bitmapData->getPixel32(52, 20), 0u);
    EXPECT_THAT(problems, ElementsAre(HasSubstr("tileset \"nowhere\" has no image \"nowhere_32\"")));
}

// Every cell painted as each of its tiles drawn in turn over a blank image, flipped as Tiled shows it
// (diagonal first, then the mirrors), must be what the painter gives: it skips what opaque tiles
// cover and writes the image once, leaving no pixel unwritten (the heap is dirtied first, so a missed
// pixel shows as garbage).
TEST(TileLayerPainter, PaintsWhatDrawingEveryTileInTurnGives) {
    constexpr int SIZE = 16, COLUMNS = 9, ROWS = 7, LAYERS = 4;
    // Eight tiles: blank, opaque, half shown with blank rows whose blank pixels keep a colour, faint, an
    // opaque frame, scattered pixels.
    BitmapData tiles(4 * SIZE, 2 * SIZE, true, 0);
    tiles.fillRect({SIZE, 0, SIZE, SIZE}, 0xFF3366CC);
    tiles.fillRect({2 * SIZE, 0, SIZE, SIZE}, 0x0055AA11);
    tiles.fillRect({2 * SIZE + 3, 4, 7, 6}, 0xFFCC3333);
    tiles.fillRect({3 * SIZE, 0, SIZE, SIZE}, 0x80F0E010);
    tiles.fillRect({0, SIZE, SIZE, SIZE}, 0xFF10A020);
    tiles.fillRect({2, SIZE + 2, SIZE - 4, SIZE - 4}, 0x4010A020);
    for (int i = 0; i < SIZE * SIZE; i += 7)
        tiles.setPixel32(SIZE + i % SIZE, SIZE + i / SIZE, 0xFF000000u | uint32_t(i) * 0x10203u);
    tiles.fillRect({2 * SIZE, SIZE, SIZE, SIZE}, 0xFFFFFFFF);
    tiles.setPixel32(2 * SIZE + 5, SIZE + 1, 0xFF000000);
    tiles.fillRect({3 * SIZE, SIZE + 8, 5, 8}, 0xC0203040);

    uint32_t seed = 5;
    std::string layers;
    std::vector<std::vector<uint32_t>> gids(LAYERS);
    for (int layer = 0; layer < LAYERS; ++layer) {
        layers += "<layer width='9' height='7'><data encoding='csv'>";
        for (int k = 0; k < COLUMNS * ROWS; ++k) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t id = (seed >> 8) % 12; // some cells empty
            const uint32_t gid = id >= 8 ? 0 : (id + 1) | (seed >> 29) << 29;
            gids[size_t(layer)].push_back(gid);
            layers += std::to_string(gid) + (k + 1 < COLUMNS * ROWS ? "," : "");
        }
        layers += "</data></layer>";
    }
    const TmxProfile map = TmxProfile::parse("<map width='9' height='7' tilewidth='16' tileheight='16'>"
                                             "<tileset firstgid='1' name='t'/>" +
                                             layers + "</map>");

    BitmapData expected(COLUMNS * SIZE, ROWS * SIZE);
    for (const std::vector<uint32_t>& layer : gids)
        for (int k = 0; k < COLUMNS * ROWS; ++k) {
            const uint32_t gid = layer[size_t(k)], id = (gid & 0x1FFFFFFF) - 1;
            if (gid == 0) continue;
            auto tile =
                Render::getSpriteData(tiles, {double(id % 4 * SIZE), double(id / 4 * SIZE), SIZE, SIZE});
            if (gid & Render::FLIPPED_DIAGONALLY_FLAG) tile = Render::flipBMD(*tile, "d");
            if (gid & Render::FLIPPED_HORIZONTALLY_FLAG) tile = Render::flipBMD(*tile, "x");
            if (gid & Render::FLIPPED_VERTICALLY_FLAG) tile = Render::flipBMD(*tile, "y");
            expected.copyPixels(*tile, tile->rect(), {double(k % COLUMNS * SIZE), double(k / COLUMNS * SIZE)},
                                true);
        }

    const std::vector<TileLayerPainter::Sheet> sheets{{&map.tilesets[0], tiles.clone()}};
    for (int round = 0; round < 3; ++round) {
        { BitmapData garbage(COLUMNS * SIZE, ROWS * SIZE, true, 0x7F0BAD00u + uint32_t(round)); }
        const auto image = TileLayerPainter::paintTilesets(map, sheets, SIZE, nullptr);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width(), expected.width());
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                ASSERT_EQ(image->getPixel32(x, y), expected.getPixel32(x, y)) << x << "," << y;
    }
}

// A map wider than the largest image at its tile size is drawn as far as whole cells fit; the strip
// beyond the last of them stays blank, and nothing is written past the image.
TEST(TileLayerPainter, AMapBeyondTheLargestImageKeepsTheCellsThatFit) {
    std::string csv;
    for (int k = 0; k < 256; ++k)
        csv += std::string(k ? "," : "") + "1";
    const TmxProfile map = TmxProfile::parse(R"(<map width="256" height="1" tilewidth="40" tileheight="40">
        <tileset firstgid="1" name="t"/><layer width="256" height="1"><data encoding="csv">)" +
                                             csv + "</data></layer></map>");
    const std::vector<TileLayerPainter::Sheet> sheets{
        {&map.tilesets[0], std::make_shared<BitmapData>(40, 40, true, 0xFF3366CC)}};
    const auto image = TileLayerPainter::paintTilesets(map, sheets, 40, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), BitmapData::MAX_SIDE);
    EXPECT_EQ(image->getPixel32(203 * 40 + 39, 39), 0xFF3366CCu); // the last whole cell
    EXPECT_EQ(image->getPixel32(204 * 40, 0), 0u);
    EXPECT_EQ(image->getPixel32(BitmapData::MAX_SIDE - 1, 39), 0u);
}

// Bands stacked are the whole picture, and halving them one by one gives the whole picture halved, at
// an even tile size and at an odd one (two rows of cells a band, the last of them half blank).
TEST(TileLayerPainter, BandsMakeUpTheWholePictureAndItsHalf) {
    const TmxProfile map = TmxProfile::parse(readFixtureFile("maps/tilesets.tmx"));
    const Render::TilesetImages fromFixtures = [](const std::string& name) { // any tile size: the 32s
        return fixtureImage("tiles/" + name.substr(0, name.rfind('_')) + "_32.png");
    };
    const double usualTileSize = Render::defaultTileSize;
    for (const int size : {32, 15}) {
        SCOPED_TRACE(size);
        const auto whole = TileLayerPainter::paintTilesets(map, fixtureSheets(map), size, nullptr);
        ASSERT_TRUE(whole);
        BitmapData stacked(whole->width(), whole->height(), true, 0x7F0BAD00u);
        int nextTop = 0;
        EXPECT_TRUE(TileLayerPainter::paintTilesetsInBands(
            map, fixtureSheets(map), size, nullptr, [&](const BitmapData& band, int top) {
                EXPECT_EQ(top, nextTop);
                EXPECT_EQ(top % 2, 0);
                nextTop = top + band.height();
                stacked.copyPixels(band, band.rect(), {0, double(top)});
            }));
        EXPECT_GE(nextTop, whole->height());
        for (int y = 0; y < whole->height(); ++y)
            for (int x = 0; x < whole->width(); ++x)
                ASSERT_EQ(stacked.getPixel32(x, y), whole->getPixel32(x, y)) << x << "," << y;

        Render::defaultTileSize = size;
        const auto half = Render::halfTmxBmp(map, fromFixtures);
        const auto full = Render::fullTmxBmp(map, fromFixtures);
        Render::defaultTileSize = usualTileSize;
        ASSERT_TRUE(half && full);
        BitmapData halved(full->bitmapData->width() / 2, full->bitmapData->height() / 2, true, 0);
        halved.draw(*full->bitmapData, platform::Matrix().scale(0.5, 0.5), nullptr, true);
        ASSERT_EQ(half->bitmapData->width(), halved.width());
        ASSERT_EQ(half->bitmapData->height(), halved.height());
        for (int y = 0; y < halved.height(); ++y)
            for (int x = 0; x < halved.width(); ++x)
                ASSERT_EQ(half->bitmapData->getPixel32(x, y), halved.getPixel32(x, y)) << x << "," << y;
    }
}
