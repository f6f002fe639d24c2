/*
 * Checks both directions of the level conversion, Tiled map to document and document to Tiled map,
 * and the C++ stage class generated for a level. MapWriter keeps its input in static fields:
 * stageXML supplies the objects to write, loadedTMX an optional map to write them into, and
 * metaXML the names for the class source. Each test therefore fills the fields it needs before
 * calling, and the fixture clears them on both sides. Positions are tiles in documents and pixels
 * in maps, so most expected numbers differ by the tile size.
 */
#include "mapwriter/MapWriter.h"

#include "platform/Random.h"
#include "support/FixtureFile.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/LevelXml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zarn;
using ::testing::HasSubstr;
using ::testing::Not;
using zarn::mapwriter::MapWriter;

namespace {

class MapWriterTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Run before and after each test: a loadedTMX left behind would make stageTMX write into that
    // map instead of starting a new one, and a changed tile size would scale every coordinate.
    static void reset() {
        MapWriter::stageXML = {};
        MapWriter::metaXML = {};
        MapWriter::loadedTMX.reset();
        MapWriter::_tileWidth = MapWriter::_tileHeight = 32;
    }
};

// Keeps document order and empty refs, so one comparison checks which objects came through and in
// what sequence.
std::vector<std::string> refs(const Z2dDocument& document) {
    std::vector<std::string> result;
    for (const Z2dObject& object : document.objects)
        result.push_back(object.ref);
    return result;
}

} // namespace

TEST_F(MapWriterTest, ConvertsEveryGroupInOrderIntoTiles) {
    const Z2dDocument document =
        MapWriter::TMX_to_Z2D(TmxProfile::parse(readFixtureFile("maps/objects.tmx")));
    EXPECT_EQ(document.meta, (Z2dMeta{"TestLevel", "puffet.base.PuffetStage", 20, 15}));
    // The first group is hidden in the editor and still gives its objects, before the second group's.
    EXPECT_EQ(refs(document), (std::vector<std::string>{"puffet.blocks.Wall", "puffet.Player",
                                                        "puffet.puzzles.KeyA", "puffet.Exit", ""}));
    // Spans the full 20-tile width of the map; the round trip below gets its boundsW from this
    // object.
    EXPECT_EQ(document.objects[0], (Z2dObject{"puffet.blocks.Wall", 0, 0, 20, 1, {}}));
    EXPECT_EQ(document.objects[1].x, 1.5);
    EXPECT_EQ(document.objects[1].properties.size(), 2u);
    // Neither the negative position nor the half-tile height is clamped or rounded on the way in.
    EXPECT_EQ(document.objects[2], (Z2dObject{"puffet.puzzles.KeyA", -2, 14, 1, 0.5, {}}));
}

TEST_F(MapWriterTest, PicksObjectGroupsByName) {
    const TmxProfile map = TmxProfile::parse(R"(<map width="4" height="4" tilewidth="32" tileheight="32">
        <objectgroup name="a"><object type="A1" x="0" y="0" width="32" height="32"/></objectgroup>
        <objectgroup name="b"><object type="B" x="0" y="0" width="32" height="32"/></objectgroup>
        <objectgroup name="a"><object type="A2" x="0" y="0" width="32" height="32"/></objectgroup>
      </map>)");
    // Both groups called "a" contribute, in map order, though "b" stands between them.
    EXPECT_EQ(refs(MapWriter::TMX_to_Z2D(map, "a")), (std::vector<std::string>{"A1", "A2"}));
    // An unknown group name yields an empty document, not an exception.
    EXPECT_TRUE(MapWriter::TMX_to_Z2D(map, "none").objects.empty());
    platform::Random::gameplay().seed(7);
    // With the last argument true, one of the matching groups is taken at random instead of
    // joining them all. Either result is accepted, so the test does not depend on the generator's
    // sequence.
    const std::vector<std::string> picked = refs(MapWriter::TMX_to_Z2D(map, "a", true));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_THAT(picked[0], ::testing::AnyOf("A1", "A2"));
}

TEST_F(MapWriterTest, WritesAnEmptyDocumentAsAMapWithNoExtent) {
    EXPECT_EQ(MapWriter::stageTMX(),
              "<map version=\"1.0\" orientation=\"orthogonal\" width=\"0\" height=\"0\" "
              "tilewidth=\"32\" tileheight=\"32\">\n"
              " <objectgroup name=\"Object Layer 1\" width=\"0\" height=\"0\" />\n"
              "</map>\n");
}

TEST_F(MapWriterTest, ExtentCutsFractionalEdgesTowardZero) {
    // The wall's far edges are 1.5 + 1 = 2.5 and 0 + 2.75 = 2.75, both cut to 2. The player ends
    // at -2 and 0, so it adds nothing to the extent.
    MapWriter::stageXML.objects = {{"puffet.blocks.Wall", 1.5, 0, 1, 2.75, {}},
                                   {"puffet.Player", -3, -1, 1, 1, {}}};
    const std::string tmx = MapWriter::stageTMX();
    EXPECT_THAT(tmx, HasSubstr(R"(width="2" height="2" tilewidth="32")"));
    // Only the map's size is cut; the object keeps its fractions in pixels, 1.5 * 32 = 48 and 2.75
    // * 32 = 88.
    EXPECT_THAT(tmx,
                HasSubstr(R"(<object type="puffet.blocks.Wall" x="48" y="0" width="32" height="88" />)"));
    EXPECT_THAT(tmx, HasSubstr(R"(<object type="puffet.Player" x="-96" y="-32" width="32" height="32" />)"));
    EXPECT_THAT(tmx, Not(HasSubstr("<?xml")));
}

TEST_F(MapWriterTest, MapToDocumentToMapRoundTripsTheObjects) {
    const Z2dDocument first = MapWriter::TMX_to_Z2D(TmxProfile::parse(readFixtureFile("maps/objects.tmx")));
    MapWriter::stageXML = first;
    const Z2dDocument second = MapWriter::TMX_to_Z2D(TmxProfile::parse(MapWriter::stageTMX()));
    // Fatal on a mismatch, because the loop indexes both lists by the first one's size.
    ASSERT_EQ(second.objects.size(), first.objects.size());
    for (std::size_t i = 0; i < first.objects.size(); ++i)
        EXPECT_EQ(second.objects[i], first.objects[i]) << i; // properties included
    EXPECT_EQ(second.meta.boundsW, 20);                      // the top wall spans the map
    EXPECT_EQ(second.meta.boundsH, 14);                      // the extent: the key reaches down to 14.5 tiles
}

TEST_F(MapWriterTest, LoadedMapKeepsItsArtAndLosesItsObjectGroups) {
    MapWriter::loadedTMX = parseLevelXml(readFixtureFile("maps/objects.tmx"), "level map");
    MapWriter::stageXML.objects = {{"puffet.Exit", 2, 3, 1, 1, {}}};
    MapWriter::_tileWidth = MapWriter::_tileHeight = 16;
    // Written twice because the loaded map is kept between calls: the second result must again
    // hold one object group, not a second one added to the first.
    for (int call = 0; call < 2; ++call) {
        const TmxProfile written = TmxProfile::parse(MapWriter::stageTMX());
        EXPECT_EQ(written.width, 20); // a loaded map keeps its own size
        EXPECT_EQ(written.tileWidth, 16);
        EXPECT_EQ(written.tilesets.size(), 1u);
        EXPECT_EQ(written.layers.size(), 1u);
        ASSERT_EQ(written.objectGroups.size(), 1u);
        // Tiles 2 and 3 at 16 pixels each give 32 and 48.
        EXPECT_EQ(written.objectGroups[0].objects,
                  (std::vector<TmxProfile::Object>{{"puffet.Exit", 32, 48, 16, 16, {}}}));
    }
    const std::string text = MapWriter::stageTMX();
    EXPECT_LT(text.find("version=\"1.0\""),
              text.find("tiledversion")); // existing attributes keep their places
}

TEST_F(MapWriterTest, ClassSourceNamesTheLevelAndItsBase) {
    // The dotted base name serves twice: whole as the include path, and without its middle part as
    // the type puffet::PuffetStage. The image name is the level's in lower case without its
    // number, so Forest3 uses forest.png.
    MapWriter::metaXML = {"Forest3", "puffet.base.PuffetStage", 35, 20};
    const std::string source = MapWriter::stageClassSource();
    EXPECT_THAT(source, HasSubstr("#include \"puffet/base/PuffetStage.h\""));
    EXPECT_THAT(source, HasSubstr("class Forest3 : public puffet::PuffetStage {"));
    EXPECT_THAT(source, HasSubstr("_embed(\"Forest3.tmx\")"));
    EXPECT_THAT(source, HasSubstr("_embed(\"Forest3.z2d\")"));
    EXPECT_THAT(source, HasSubstr("_embed(\"forest.png\")"));

    // A default meta still gives a usable class, while a ref explicitly set to an empty string is
    // refused in the next test.
    MapWriter::metaXML = {};
    EXPECT_THAT(MapWriter::stageClassSource(), HasSubstr("class TestLevel : public zarn::ZarnStage {"));
}

TEST_F(MapWriterTest, ClassSourceRefusesNamesThatAreNotIdentifiers) {
    // The ref ends up as a class name and inside string literals, so quotes, line breaks, spaces,
    // a leading digit and empty dotted parts must all throw before any source is returned.
    for (const char* ref : {"", "Level 3", "A;system(\"x\")", "a..b", "3D", "a.", "x\n#include"}) {
        MapWriter::metaXML = {ref, "puffet.base.PuffetStage", 1, 1};
        EXPECT_THROW(MapWriter::stageClassSource(), LevelDataError) << ref;
    }
}
