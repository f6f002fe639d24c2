/*
 * These tests feed Tiled map files, from fixtures or built in place, to TmxProfile::parse and
 * check the sizes, layers, tile ids and objects it returns. Anything the parser does not accept
 * must end in a LevelDataError whose text names the cause. Limits apply to each dimension and also
 * to the cells of all layers together.
 */
#include "zarn2D/TmxProfile.h"

#include "support/FixtureFile.h"
#include "zarn2D/LevelDataError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zarn;
using ::testing::HasSubstr;

TEST(TmxProfile, ReadsSizesTilesetsLayersAndObjectGroups) {
    const TmxProfile map = TmxProfile::parse(readFixtureFile("maps/objects.tmx"));
    EXPECT_EQ(map.width, 20);
    EXPECT_EQ(map.height, 15);
    EXPECT_EQ(map.tileWidth, 32);
    EXPECT_EQ(map.tilesets, (std::vector<TmxProfile::Tileset>{{1, "bricks"}}));
    ASSERT_EQ(map.layers.size(), 1u);
    const TmxProfile::Layer& layer = map.layers[0];
    EXPECT_EQ(layer.name, "Art");
    EXPECT_TRUE(layer.visible);
    // One id per cell, 20 x 15 = 300, so index 299 is the last cell of the map.
    ASSERT_EQ(layer.gids.size(), 300u);
    EXPECT_EQ(layer.gids[0], 1u);
    EXPECT_EQ(layer.gids[1], 2u);
    EXPECT_EQ(layer.gids[299], 2u);

    ASSERT_EQ(map.objectGroups.size(), 2u);
    EXPECT_EQ(map.objectGroups[0].name, "Objects");
    const TmxProfile::Object& hero = map.objectGroups[0].objects.at(1);
    EXPECT_EQ(hero.type, "puffet.Player");
    EXPECT_EQ(hero.x, 48);
    EXPECT_EQ(hero.properties, (std::vector<Z2dProperty>{{"skin", "red"}, {"note", "two\nlines"}}));
    // Objects may lie left of the map's origin, and the negative position is kept as it is.
    EXPECT_EQ(map.objectGroups[1].objects.at(0).x, -64);
    EXPECT_EQ(map.objectGroups[1].objects.at(2).type, "");
}

TEST(TmxProfile, ReadsFlipBitsHiddenLayersAndLooseCsv) {
    const TmxProfile map = TmxProfile::parse(R"(<map width="2" height="2" tilewidth="32" tileheight="32">
        <layer width="2" height="2" visible="0"><data encoding="csv"> 2147483649 ,
          3221225474,536870913,
        </data></layer></map>)");
    ASSERT_EQ(map.layers.size(), 1u);
    EXPECT_FALSE(map.layers[0].visible);
    // The high flip bits stay in the ids: 2147483649 is 0x80000001, tile 1 with the top bit set.
    // Spaces and line breaks are skipped, and the empty entry after the trailing comma reads as 0,
    // which fills the fourth cell of the 2 x 2 layer.
    EXPECT_EQ(map.layers[0].gids, (std::vector<uint32_t>{0x80000001u, 0xC0000002u, 0x20000001u, 0}));
}

TEST(TmxProfile, MalformedMapsGiveAClearError) {
    // Each fixture is paired with a fragment of the message it must cause, so a map refused for
    // some other reason also fails the test.
    const struct {
        const char* fixture;
        const char* message;
    } cases[] = {
        {"truncated.tmx", "level map is not well-formed XML"},
        {"zero-tile-size.tmx", "tilewidth 0 is not a whole number in 1..1024"},
        {"huge-dimensions.tmx", "width 100000 is not a whole number in 0..256"},
        {"huge-layer.tmx", "layer 1 (\"Art\"): height 70000"},
        {"missing-height.tmx", "level map has no height"},
        {"base64-layer.tmx", "encoding \"base64\" is not read"},
        {"xml-tiles-layer.tmx", "encoding XML is not read"},
        {"bad-tile-id.tmx", "entry 2 \"two\" is not a tile id"},
        {"layer-without-data.tmx", "has no data element"},
        {"object-without-size.tmx", "object 1 (\"puffet.Player\") has no width"},
        {"object-far-away.tmx", "lies more than 1024 tiles from the origin"},
        {"entity-expansion.tmx", "DOCTYPE"},
        {"not-a-map.tmx", "root element is \"data\""},
        {"infinite.tmx", "tile data in chunks (an infinite map) is not read"},
    };
    for (const auto& c : cases) {
        try {
            TmxProfile::parse(readFixtureFile(std::string("maps/bad/") + c.fixture));
            // Records the failure without leaving the test, so the remaining fixtures are still
            // tried.
            ADD_FAILURE() << c.fixture << " was accepted";
        } catch (const LevelDataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.fixture;
        }
    }
}

TEST(TmxProfile, EmptyEditorMapHasNoExtent) {
    const TmxProfile map = TmxProfile::parse(
        R"(<map version="1.0" orientation="orthogonal" width="0" height="0" tilewidth="32" tileheight="32">
             <objectgroup name="Object Layer 1" width="0" height="0"/></map>)");
    // A size of zero is accepted for the map, although a tile size of zero is refused above. The
    // object group survives even with no tile layer.
    EXPECT_EQ(map.width, 0);
    EXPECT_TRUE(map.layers.empty());
    ASSERT_EQ(map.objectGroups.size(), 1u);
}

// Every layer and side within its own cap once froze a level start for seconds: the cells of all
// layers together are capped too.
TEST(TmxProfile, RefusesMapsPastTheTotalTileBudget) {
    // Builds a map of equal square layers filled with tile 0. Only the cell count differs between
    // calls, so the budget alone decides the outcome.
    const auto mapOf = [](int layers, int side) {
        std::string row;
        for (int i = 0; i < side * side; ++i)
            row += i ? ",0" : "0";
        std::string xml = "<map width='" + std::to_string(side) + "' height='" + std::to_string(side) +
                          "' tilewidth='32' tileheight='32'>";
        for (int i = 0; i < layers; ++i)
            xml += "<layer width='" + std::to_string(side) + "' height='" + std::to_string(side) +
                   "'><data encoding='csv'>" + row + "</data></layer>";
        return xml + "</map>";
    };
    try {
        // One layer already has 65536 cells, over the budget of 45360, so the error names layer 1
        // and not a later one.
        TmxProfile::parse(mapOf(64, 256)); // the old limits: 64 layers of 256 x 256
        ADD_FAILURE() << "accepted";
    } catch (const LevelDataError& error) {
        EXPECT_THAT(error.what(), HasSubstr("layer 1: the tile layers have more than 45360 cells in all"));
    }
    EXPECT_EQ(TmxProfile::parse(mapOf(11, 64)).layers.size(), 11u); // 45056 cells
    // A 64 x 64 layer has 4096 cells: eleven make 45056 and fit, while a twelfth makes 49152 and
    // does not.
    EXPECT_THROW(TmxProfile::parse(mapOf(12, 64)), LevelDataError);
}
