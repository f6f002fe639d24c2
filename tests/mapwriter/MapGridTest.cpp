/*
 * Drives a wall-painting grid with pointer events and compares the objects and bounds it leaves in
 * MapWriter::stageXML. The grid reads its tile size, extent and scale from MapWriter's static
 * fields, so the fixture sets them before it creates the grid and puts it on the stage. Drags,
 * shifts and deletes then go through that one shared document, which the tests read back in tiles.
 * One test carries it further, through the written Tiled map and back.
 */
#include "mapwriter/MapGrid.h"

#include "mapwriter/MapWriter.h"
#include "platform/Runtime.h"
#include "zarn2D/LevelDataLimits.h"
#include "zarn2D/TmxProfile.h"

#include <gtest/gtest.h>

// The map grid through the real pointer: snapping, the level document it writes, shifts and deletes.
namespace {

using zarn::LevelDataLimits;
using zarn::Z2dDocument;
using zarn::Z2dObject;
using zarn::mapwriter::MapGrid;
using zarn::mapwriter::MapWriter;
using Kind = platform::PointerInput::Kind;

// A grid that paints walls and writes the editor's meta values, as a grid without the map tool must.
class WallGrid : public MapGrid {
public:
    void writeRect() override { writeRectWith("puffet.blocks.Wall", 0x333333); }
    // The first argument is the name the drag test later finds in meta.ref.
    void updateXML() override { updateXMLwith("level_name", "puffet.base.PuffetStage"); }
};

class MapGridTest : public testing::Test {
protected:
    void SetUp() override {
        // With 32-pixel tiles at scale 0.625 a cell is 20 screen pixels wide; every pointer
        // coordinate in these tests counts on that.
        MapWriter::_tilesWide = MapWriter::_tilesHigh = 32;
        MapWriter::_tileWidth = MapWriter::_tileHeight = 32;
        MapWriter::_scale = 0.625;
        MapWriter::stageXML = {};
        grid = std::make_shared<WallGrid>();
        grid->init();
        grid->drawGrid();
        runtime.stage->addChild(grid);
    }
    // Static fields outlive the fixture, so the next test in the same process would otherwise
    // inherit this document and scale.
    void TearDown() override {
        MapWriter::_tilesWide = MapWriter::_tilesHigh = 160;
        MapWriter::_scale = 0.5;
        MapWriter::stageXML = {};
    }
    void at(Kind kind, double x, double y) {
        // An injected event takes effect when the runtime steps, so each one gets a step of its
        // own and press, move and release stay in order.
        runtime.injectPointer({kind, x, y, runtime.now()});
        runtime.step();
    }
    void drag(double x0, double y0, double x1, double y1) {
        at(Kind::LeftDown, x0, y0);
        at(Kind::Move, x1, y1);
        at(Kind::LeftUp, x1, y1);
    }
    const std::vector<Z2dObject>& objects() const { return MapWriter::stageXML.objects; }

    platform::Runtime runtime;
    std::shared_ptr<WallGrid> grid;
};

TEST_F(MapGridTest, DragsSnapToWholeCellsEitherWayAndWriteTheDocumentInTilesAndPixels) {
    // Near edges round down and far edges up: x 25..61 covers cells 1 to 4, width 3, and y 25..59
    // covers 1 to 3, height 2. The reversed drag must give the same.
    drag(25, 25, 61, 59);
    drag(61, 59, 25, 25);
    ASSERT_EQ(objects().size(), 2u);
    for (const Z2dObject& object : objects()) {
        EXPECT_EQ(object.x, 1);
        EXPECT_EQ(object.y, 1);
        EXPECT_EQ(object.width, 3);
        EXPECT_EQ(object.height, 2);
    }
    EXPECT_EQ(MapWriter::stageXML.meta.ref, "level_name");
    // Bounds are in pixels while objects are in tiles: the far edges 4 and 3 times 32.
    EXPECT_EQ(MapWriter::stageXML.meta.boundsW, 128);
    EXPECT_EQ(MapWriter::stageXML.meta.boundsH, 96);
    drag(90, 90, 90, 90);
    EXPECT_EQ(objects().back().x, 4) << "a click paints its cell";
    EXPECT_EQ(objects().back().width, 1);
}

TEST_F(MapGridTest, NoAreaOrNoPressPaintsNothing) {
    drag(40, 10, 40, 90); // on a cell line: no width
    at(Kind::LeftUp, 70, 70);
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(MapWriter::stageXML.meta.boundsW, 0);
}

TEST_F(MapGridTest, ShiftsMoveEverythingByACellUntilTheLevelLimits) {
    drag(5, 5, 5, 5);
    grid->moveLeft();
    grid->moveUp();
    EXPECT_EQ(objects()[0].x, -1);
    EXPECT_EQ(objects()[0].y, -1);
    // The one-cell object now ends at 0, so the level has no extent right of the origin.
    EXPECT_EQ(MapWriter::stageXML.meta.boundsW, 0);
    grid->moveTo00();
    EXPECT_EQ(objects()[0].x, 0);
    // Five more shifts than the limit allows from 0; the surplus ones must leave x where it is.
    for (int i = 0; i < int(LevelDataLimits::MAX_COORDINATE_TILES) + 5; ++i)
        grid->moveRight();
    EXPECT_EQ(objects()[0].x, LevelDataLimits::MAX_COORDINATE_TILES);
    EXPECT_NO_THROW(MapWriter::stageXML.validate());
}

TEST_F(MapGridTest, PropertiesSurviveRewritesAndTheTiledMap) {
    Z2dDocument document;
    // The line break in a value is the hard case, since it has to come back intact from an XML
    // attribute.
    document.objects = {
        {"puffet.puzzles.PistonDown", 2, 3, 1, 2, {{"delay", "500"}, {"note", "two\nlines"}}}};
    grid->drawFromXML(document);
    grid->moveRight();
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_EQ(objects()[0].properties, document.objects[0].properties);
    const Z2dDocument back = MapWriter::TMX_to_Z2D(zarn::TmxProfile::parse(MapWriter::stageTMX()));
    ASSERT_EQ(back.objects.size(), 1u);
    EXPECT_EQ(back.objects[0].x, 3);
    EXPECT_EQ(back.objects[0].properties, document.objects[0].properties);
}

TEST_F(MapGridTest, TheBaseRebuildAddsToWhatIsThereAndDeletesGoOneByOneOrAll) {
    Z2dDocument document;
    document.objects = {{"puffet.blocks.Wall", 0, 0, 2, 1, {}}};
    // Drawing the same document twice must leave two objects, which shows that drawing does not
    // clear the grid first.
    grid->drawFromXML(document);
    grid->drawFromXML(document);
    grid->updateXML();
    ASSERT_EQ(objects().size(), 2u);
    grid->delRect(*grid->rects().back());
    EXPECT_EQ(objects().size(), 1u);
    drag(100, 100, 100, 100);
    grid->delAll();
    EXPECT_TRUE(objects().empty());
    EXPECT_TRUE(grid->rects().empty());
}

} // namespace
