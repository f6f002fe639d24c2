// The built level art: every tileset the level packs name, at its size, with no blank tile; the wall
// auto-painter's sheet joining up; the world backgrounds; and the sample maps painting completely.
#include "platform/BitmapData.h"
#include "support/TextFile.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/rendering/AutoPainter.h"
#include "zarn2D/rendering/Render.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using platform::BitmapData;
using zarn::rendering::AutoPainter;
using zarn::rendering::Render;

namespace {

// Root of the built art, under which the tests look for tilesets/ and backgrounds/. Every path is
// joined with its own leading slash, so the value needs none at its end.
const std::string DATA = QUENDLE_DATA_DIR;

// Tilesets whose images are 320 x 160 (10 x 5 tiles).
const std::vector<std::string> WIDE = {"forest_dirt",
                                       "forest_dirt2",
                                       "forest_leaves",
                                       "forest_leaves2",
                                       "forest_tree",
                                       "forest_tree2",
                                       "general_Clouds",
                                       "general_Shadows",
                                       "ice_bricks",
                                       "ice_bricks2",
                                       "ice_bricks3",
                                       "ice_bricks4",
                                       "ice_dirt",
                                       "ice_leaves",
                                       "ice_snow",
                                       "science_anglepipes",
                                       "science_anglepipes2",
                                       "science_anglepipes3",
                                       "science_borderstudsComplex",
                                       "science_broken",
                                       "science_broken2",
                                       "science_dirt",
                                       "science_dirt2",
                                       "science_greybricks",
                                       "science_pipeblue",
                                       "science_pipegreen",
                                       "science_pipered",
                                       "science_slantedbricks",
                                       "science_wall2Complex",
                                       "science_wallComplex",
                                       "space_dirt1",
                                       "space_dirt2",
                                       "space_dirt3",
                                       "space_dirt4",
                                       "temple_brokensmallbricks",
                                       "temple_sand",
                                       "temple_smallbricks"};

// Tilesets whose size is the art's choice, in whole tiles.
const std::vector<std::string> FREE = {"ice_dirt2",
                                       "ice_patternbricks",
                                       "ice_striped",
                                       "ice_tree",
                                       "science_dirtDecals",
                                       "science_stones",
                                       "science_templebricks",
                                       "science_wallDecals",
                                       "space_glow",
                                       "space_glow2",
                                       "space_templebricks2",
                                       "space_tentacles1",
                                       "space_tentacles2",
                                       "space_tentaclesBits",
                                       "templates",
                                       "temple_sand2"};

// Tilesets whose images are 224 x 224 (7 x 7 tiles).
const std::vector<std::string> SQUARE = {"forest_bigstone",
                                         "forest_bigstonedecals",
                                         "forest_bigstonegrass",
                                         "forest_bricks",
                                         "forest_bushroomsmixed",
                                         "forest_grass",
                                         "forest_mushrooms1",
                                         "forest_mushrooms2",
                                         "forest_mushrooms3",
                                         "forest_mushrooms4",
                                         "forest_mushrooms5",
                                         "forest_treedecorations",
                                         "forest_treedecorations2",
                                         "forest_water",
                                         "general_Fills",
                                         "general_Shadows2",
                                         "ice_bigstone",
                                         "ice_bigstonedecals",
                                         "ice_bigstonegrass",
                                         "ice_columns",
                                         "ice_frame",
                                         "ice_frame2",
                                         "ice_frame3",
                                         "ice_grass_copy",
                                         "ice_ice",
                                         "ice_ice2",
                                         "ice_ice3",
                                         "ice_stones",
                                         "ice_treedecorations",
                                         "science_borderstuds",
                                         "science_bricks",
                                         "science_bricksred",
                                         "science_crates",
                                         "science_crates2",
                                         "science_decorations",
                                         "science_hazard",
                                         "science_platform",
                                         "science_platform2",
                                         "science_smallpipes",
                                         "science_smallpipes2",
                                         "science_wall",
                                         "science_wall2",
                                         "science_wall2Decals",
                                         "space_dirt1_impact1",
                                         "space_dirt1_impact2",
                                         "space_dirt2_impact1",
                                         "space_dirt2_impact2",
                                         "space_dirt3_impact1",
                                         "space_dirt3_impact2",
                                         "space_dirt4_impact1",
                                         "space_dirt4_impact2",
                                         "space_rocket1",
                                         "space_rocket2",
                                         "space_rocket3",
                                         "space_rocket4",
                                         "space_rocket5",
                                         "space_satellite",
                                         "space_slabs",
                                         "space_templebricks",
                                         "temple_bigstone",
                                         "temple_bricks",
                                         "temple_colouredbricks",
                                         "temple_columns",
                                         "temple_darkbricks",
                                         "temple_decorations",
                                         "temple_sandstone",
                                         "temple_slabs",
                                         "temple_stones",
                                         "temple_striped"};

// Appends the "_32.png" ending itself, so callers pass the bare name: "ice_ice" loads
// tilesets/ice_ice_32.png. The callers assert that the result is not null before they read a size
// or a pixel.
std::shared_ptr<BitmapData> tilesetImage(const std::string& tileset) {
    return BitmapData::loadPNG(DATA + "/tilesets/" + tileset + "_32.png");
}

// The shift keeps the top byte of the 32-bit pixel, so the result runs from 0, fully clear, to
// 255, fully opaque: 0x80FFFFFF gives 128. The result is unsigned, hence the 255u where it is
// compared through a gtest macro.
uint32_t alphaAt(const BitmapData& image, int x, int y) {
    return image.getPixel32(x, y) >> 24;
}

} // namespace

TEST(TilesetContent, EveryTilesetOfThePacksIsBuiltAtItsSize) {
    // 37 wide, 16 free and 69 square names make the 122. Adding or dropping a name in one of the
    // lists fails here until the number is changed too. The sum does not notice a name entered
    // twice in place of another.
    ASSERT_EQ(WIDE.size() + FREE.size() + SQUARE.size(), 122u);
    struct Group {
        // A reference, so building the groups copies no list. It stays valid through the loop
        // because the three vectors live at namespace scope.
        const std::vector<std::string>& names;
        int width, height; // 0: any whole number of tiles
    };
    // FREE goes in with 0 by 0, which selects the looser whole-tile checks below.
    for (const Group& group : {Group{WIDE, 320, 160}, Group{SQUARE, 224, 224}, Group{FREE, 0, 0}}) {
        for (const std::string& name : group.names) {
            auto image = tilesetImage(name);
            // A failed ASSERT leaves the whole test, so the first missing image hides the names
            // after it. The size checks use EXPECT and carry on, which lets one run list every
            // wrong size.
            ASSERT_NE(image, nullptr) << name << " was not built";
            // Width alone decides which checks run, so a group has to give both sizes or neither.
            if (group.width) {
                EXPECT_EQ(image->width(), group.width) << name;
                EXPECT_EQ(image->height(), group.height) << name;
            } else {
                // Zero is a multiple of 32, so an empty image would pass the two remainder checks;
                // these two lines rule it out.
                EXPECT_GT(image->width(), 0) << name;
                EXPECT_GT(image->height(), 0) << name;
                EXPECT_EQ(image->width() % 32, 0) << name;
                EXPECT_EQ(image->height() % 32, 0) << name;
            }
        }
    }
}

// A map naming a blank tile would silently paint nothing there.
TEST(TilesetContent, NoTileIsBlank) {
    // Pointers keep the braced list from copying the three vectors.
    for (const auto* names : {&WIDE, &FREE, &SQUARE}) {
        for (const std::string& name : *names) {
            auto image = tilesetImage(name);
            ASSERT_NE(image, nullptr) << name;
            // The division drops any strip narrower than a tile, and an image without a whole tile
            // would pass with nothing looked at. The size test above is what guarantees whole
            // tiles and at least one of them. A 320 x 160 image gives ty 0 to 4 and tx 0 to 9.
            for (int ty = 0; ty < image->height() / 32; ++ty)
                for (int tx = 0; tx < image->width() / 32; ++tx) {
                    // Stands in both loop conditions, so the scan of a tile ends at its first
                    // visible pixel. One pixel with an alpha of 1 is enough for the tile to count
                    // as drawn.
                    bool drawn = false;
                    for (int y = 0; y < 32 && !drawn; ++y)
                        for (int x = 0; x < 32 && !drawn; ++x)
                            drawn = alphaAt(*image, tx * 32 + x, ty * 32 + y) > 0;
                    // The number counts tiles row by row from 0: in a sheet ten tiles wide, ty 2
                    // and tx 3 give 23. A map's tile id is this number plus the tileset's first
                    // id.
                    EXPECT_TRUE(drawn) << name << " tile " << ty * (image->width() / 32) + tx << " is blank";
                }
        }
    }
}

// Painted walls must have no gaps: each tile of the auto-painter's sheet is opaque along every side
// whose neighbour is a wall too, and wholly opaque once all four sides have wall neighbours.
TEST(TilesetContent, AutoPainterSheetJoinsUp) {
    // One tileset of the 320 x 160 group is examined here, and its 10 x 5 tiles match the loop
    // bounds below.
    auto sheet = tilesetImage("forest_dirt");
    ASSERT_NE(sheet, nullptr);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 10; ++column) {
            // The table holds the codes as text, and the entry at a row and column describes the
            // tile at the same place in the sheet. std::stoi throws on an entry that does not
            // start with a number, which gtest reports as a failure.
            const int code = std::stoi(AutoPainter::bitwiseTiles[size_t(row)][size_t(column)]);
            if (code > 255) continue; // never painted
            // Bits 0, 2, 4 and 6 tell of the neighbours above, to the right, below and to the
            // left; the bits between them play no part in this check. Code 5 is 1 + 4, so n and e
            // are set, and code 85 sets all four.
            const bool n = code & 1, e = code & 4, s = code & 16, w = code & 64;
            const int x0 = column * 32, y0 = row * 32;
            // Counting first and expecting once per tile gives a single message with the number of
            // bad pixels, instead of up to 1024 messages for one tile.
            int gaps = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    // With code 5 the top row and the right column must be covered, 63 pixels
                    // since they share a corner. With all four sides set the whole tile must be,
                    // and with none of them set nothing is required.
                    const bool mustCover = (n && e && s && w) || (n && y == 0) || (s && y == 31) ||
                                           (w && x == 0) || (e && x == 31);
                    // Stricter than the blank-tile test: a half-transparent pixel on a joining
                    // side counts as a gap, because whatever lies behind the wall would show
                    // through the seam.
                    if (mustCover && alphaAt(*sheet, x0 + x, y0 + y) != 255) ++gaps;
                }
            EXPECT_EQ(gaps, 0) << "code " << code << " at row " << row << ", column " << column;
        }
}

// The stage makes the background square, centres it and may turn it: it has to cover a 1280 x 720
// view at any angle, so its side is at least the view's diagonal.
TEST(TilesetContent, WorldBackgroundsCoverATurningView) {
    for (const char* name : {"bg_forest", "bg_ice", "bg_temple", "bg_science", "bg_space"}) {
        auto image = BitmapData::loadPNG(DATA + "/backgrounds/" + name + ".png");
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->width(), image->height()) << name;
        // The diagonal is the square root of 1280 * 1280 + 720 * 720, about 1468.6, rounded up to
        // 1469. Checking the width is enough because the line above expects the height to equal
        // it.
        EXPECT_GE(image->width(), 1469) << name;
        // Spot checks at two opposite corners and the middle of the top edge; a side of 1469 gives
        // (0, 0), (1468, 1468) and (734, 0). The first element has to name std::pair, since the
        // bare braces after it cannot supply the type of the list.
        for (auto [x, y] :
             {std::pair{0, 0}, {image->width() - 1, image->height() - 1}, {image->width() / 2, 0}})
            EXPECT_EQ(alphaAt(*image, x, y), 255u) << name << " at " << x << ", " << y;
    }
}

// The sample levels name only their world's tilesets, chain their first ids by the built images' tile
// counts, and paint every cell.
TEST(TilesetContent, SampleMapsPaintCompletely) {
    // Maps a world's number to the name prefixes its sample may use. World 3 may borrow from
    // forest besides its own temple art.
    const std::map<int, std::set<std::string>> families = {{1, {"general", "forest"}},
                                                           {2, {"general", "ice"}},
                                                           {3, {"general", "temple", "forest"}},
                                                           {4, {"general", "science"}},
                                                           {5, {"general", "space"}}};
    // A static setting that keeps this value after the test ends. It is set before the first map
    // is painted, as the width expected below counts 32 pixels to a tile.
    Render::defaultTileSize = 32;
    for (const auto& [world, allowed] : families) {
        const std::string path =
            std::string(QUENDLE_FIXTURE_DIR) + "/art/world" + std::to_string(world) + "_sample.tmx";
        const zarn::TmxProfile map = zarn::TmxProfile::parse(readTextFile(path));
        // Without a tileset the loop below would run no check at all and the map would seem to
        // pass it.
        ASSERT_FALSE(map.tilesets.empty()) << path;
        // Ids in a TMX map start at 1, because 0 marks an empty cell.
        uint32_t next = 1;
        for (const auto& tileset : map.tilesets) {
            // The prefix is the part before the first underscore. A name without one, such as
            // "templates", is compared whole and so belongs to no world.
            EXPECT_TRUE(allowed.count(tileset.name.substr(0, tileset.name.find('_'))))
                << path << ": " << tileset.name;
            EXPECT_EQ(tileset.firstgid, next) << path << ": " << tileset.name;
            auto image = tilesetImage(tileset.name);
            ASSERT_NE(image, nullptr) << tileset.name;
            // A 320 x 160 image at first id 1 holds 50 tiles, so the next tileset must start at
            // 51; a 224 x 224 image there holds 49 and moves the following one to 100. Counting on
            // from the map's own firstgid, not from the expected one, keeps a single break in the
            // chain from failing every tileset after it.
            next = tileset.firstgid + uint32_t(image->width() / 32 * (image->height() / 32));
        }
        // Made anew for each map, so a message can only come from the map whose path is printed
        // with it.
        std::vector<std::string> problems;
        auto art = Render::fullTmxBmp(
            map,
            [](const std::string& asset) {
                // Unlike tilesetImage, this adds only ".png", so the asset name handed in must
                // already carry the "_32" of the built files.
                return BitmapData::loadPNG(DATA + "/tilesets/" + asset + ".png");
            },
            nullptr, &problems);
        ASSERT_NE(art, nullptr) << path;
        EXPECT_EQ(art->bitmapData->width(), map.width * 32);
        // The painter's complaints are collected, not thrown, so a returned image alone does not
        // prove that every cell was painted. The failure message shows the first complaint only.
        EXPECT_TRUE(problems.empty()) << path << ": " << (problems.empty() ? "" : problems.front());
    }
}
