/*
 * Drives the map tool with injected pointer and key events, then checks the level held in
 * MapWriter, the files written and the stages run. MapWriter's state is static and outlives a
 * test, so the fixture resets it both before and after. File choosers take their answers from a
 * queue, which has to be filled before the button that opens them is pressed. Most checks compare
 * the tool's result with the same map parsed directly from disk, or with a copy of the document
 * taken before the action.
 */
#include "../../platform/TempFolder.h"
#include "mapwriter/MapTool.h"
#include "mapwriter/MapWriter.h"
#include "platform/DurableFile.h"
#include "platform/KeyboardFocus.h"
#include "platform/WholeFile.h"
#include "puffet/Assets.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/base/StageClasses.h"
#include "puffet/maker/GameMapToolHost.h"
#include "support/LevelPlayHost.h"
#include "support/RecordedSolution.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/events/EventManager.h"

#include <deque>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The map tool on the game, headless, through its own panel and the real pointer and keys: a built-in
// map loaded, objects dragged out, test runs in the game's stage classes, and the three saved files.
namespace {

using testing::HasSubstr;
using zarn::Z2dDocument;
using zarn::mapwriter::MapTool;
using zarn::mapwriter::MapWriter;
using zarn::mapwriter::ToolButton;
using Kind = platform::PointerInput::Kind;

const std::filesystem::path LEVELS = std::filesystem::path(QUENDLE_FIXTURE_DIR) / "../../assets/levels";
const std::string LEVEL_1 = (LEVELS / "world1_level01.tmx").string();

// The game's host with the file choosers answered from a queue (nothing answered: cancelled).
class AnsweredHost : public puffet::maker::GameMapToolHost {
public:
    using GameMapToolHost::GameMapToolHost;
    // The filter is recorded even when the answer is a cancel, so a test can check what was asked
    // for as well as what came of it.
    std::optional<std::string> openFile(const platform::FileDialog::Filter& filter) override {
        filters.push_back(filter.patterns);
        return next();
    }
    std::optional<std::string> saveFile(const std::string& suggestedName) override {
        suggested.push_back(suggestedName);
        return next();
    }
    std::optional<std::string> next() {
        if (answers.empty()) return std::nullopt;
        // The string is copied out before pop_front() destroys the element that front() refers to.
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::string> answers;
    std::vector<std::string> filters, suggested;
};

class GameMapToolTest : public testing::Test {
protected:
    static constexpr int ESCAPE = 27, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;

    void SetUp() override {
        puffet::Assets::dataFolder = QUENDLE_DATA_DIR;
        puffet::Assets::init(32);
        // The skip leaves SetUp before the host and the tool exist, but TearDown still runs, which
        // is why it checks tool for null.
        if (!puffet::Assets::spriteSheet_src || !puffet::Assets::tm)
            GTEST_SKIP() << "the sprite sheets are not built";
        resetMapWriter();
        puffet::maker::GameMapToolHost::fillItems();
        runtime.setWindowSize(1280, 800);
        host = std::make_unique<AnsweredHost>(runtime);
        tool = std::make_shared<MapTool>(runtime, *host);
        tool->assetClass = host->tilesets();
        runtime.stage->addChild(tool);
        tool->init();
        runtime.step();
    }
    void TearDown() override {
        if (tool) runtime.stage->removeChild(*tool);
        // The tool was constructed on *host, so it is released first.
        tool.reset();
        host.reset();
        zarn::EventManager::clear();
        resetMapWriter();
    }
    static void resetMapWriter() {
        MapWriter::stageXML = {};
        MapWriter::metaXML = {};
        MapWriter::loadedTMX.reset();
        MapWriter::items.clear();
        zarn::mapwriter::MapControlInput::loader.reset();
    }

    // Each event gets a frame of its own, so a press and its release are not handled in the same
    // step.
    void pointer(Kind kind, platform::Point at) {
        runtime.injectPointer({kind, at.x, at.y, runtime.now()});
        runtime.step();
    }
    // The point is in the node's own coordinates and is converted to the stage, so callers need
    // not know where the node sits. It must fall inside the node, which the default does for
    // anything larger than 8 by 8.
    void click(const platform::DisplayObject& node, platform::Point local = {8, 8}) {
        const platform::Point at = node.localToGlobal(local);
        pointer(Kind::Move, at);
        pointer(Kind::LeftDown, at);
        pointer(Kind::LeftUp, at);
    }
    // Presses the panel button with that label on the tab (0 Input, 1 Edit, 2 Output).
    void press(int tab, const std::string& label) {
        auto& panel = *tool->controller;
        click(*tabButton(tab));
        // Listed in tab order, so one number selects both the tab button and the panel whose
        // children are searched.
        const std::shared_ptr<platform::Sprite> panels[] = {panel.controller_input, panel.controller_edit,
                                                            panel.controller_output};
        for (const auto& child : panels[tab]->children())
            if (auto button = std::dynamic_pointer_cast<ToolButton>(child);
                button && button->labelField->text == label)
                return click(*button);
        // Records the failure without ending the test, so a wrong label is reported here ahead of
        // the checks that depend on the click.
        ADD_FAILURE() << "no button " << label;
    }
    // Counts the ToolButtons among the controller's direct children, so the tabs have to come
    // before any other button there. The count goes up only for a child that passed the earlier
    // conditions: for tab 2 the buttons are seen as 0, 1 and 2, and the third is returned. Null
    // means there are too few buttons.
    std::shared_ptr<ToolButton> tabButton(int tab) {
        int seen = 0;
        for (const auto& child : tool->controller->children())
            if (auto button = std::dynamic_pointer_cast<ToolButton>(child);
                button && button->parent == tool->controller.get() && seen++ == tab)
                return button;
        return nullptr;
    }
    // The stage point inside a grid cell.
    platform::Point cell(int column, int row) {
        // Aims at the middle of the cell: column 22 gives 22.5 scaled tile widths, well away from
        // the border with its neighbours.
        auto& g = *tool->grid;
        return g.localToGlobal({(column + 0.5) * g._tileWidthScaled, (row + 0.5) * g._tileHeightScaled});
    }
    void drag(platform::Point from, platform::Point to) {
        pointer(Kind::Move, from);
        pointer(Kind::LeftDown, from);
        pointer(Kind::Move, to);
        pointer(Kind::LeftUp, to);
    }
    void key(int keyCode) {
        runtime.injectKeyDown(keyCode);
        runtime.step();
        runtime.injectKeyUp(keyCode);
        runtime.step();
    }
    // Picks the list row of the type, scrolling to it as a user would.
    void pick(const std::string& typeName) {
        // The class list belongs to the Edit tab, so that tab is opened first. A failed ASSERT or
        // FAIL in here returns from this helper only; the calling test goes on with the failure
        // recorded.
        click(*tabButton(1));
        auto& list = *tool->controller->controller_edit->list_classes;
        for (int row = 0; row < int(list.entries().size()); ++row)
            if (list.entries()[size_t(row)].data2 == typeName) {
                list.scrollTo(row);
                // The first shown row is read back after scrolling instead of being taken to be
                // the wanted one. If row 30 is wanted and row 25 is shown first, the click goes
                // 5.5 row heights down, the middle of the sixth visible row.
                click(list, {40, (row - list.firstShownRow() + 0.5) * list.ROW_HEIGHT});
                ASSERT_EQ(list.selectedItem()->data2, typeName);
                return;
            }
        FAIL() << "no row " << typeName;
    }
    void loadLevel1() {
        // The chooser is answered while the button is being handled, so the path has to be queued
        // before the press.
        host->answers.push_back(LEVEL_1);
        press(0, "Load TMX");
    }
    std::string fieldText(bool base) const {
        const auto& input = *tool->controller->controller_input;
        return (base ? input.tf_baseClass : input.tf_class)->text;
    }
    // Setting the text directly involves no typing, so updateXML() is called to carry the field
    // into the document.
    void setBaseClass(const std::string& name) {
        tool->controller->controller_input->tf_baseClass->text = name;
        tool->grid->updateXML();
    }

    // Members are destroyed in reverse order, so the tool and the host go before the runtime they
    // were given, and the temporary folder goes last.
    TempFolder temp;
    platform::Runtime runtime;
    std::unique_ptr<AnsweredHost> host;
    std::shared_ptr<MapTool> tool;
};

TEST_F(GameMapToolTest, LoadsABuiltInMapAndDragsOutAnObjectOfThePickedType) {
    loadLevel1();
    const zarn::TmxProfile map = zarn::TmxProfile::parse(*platform::WholeFile::read(LEVEL_1));
    // The expected objects come from converting the same file here, so the checks below follow the
    // map if its contents change.
    const Z2dDocument fromMap = MapWriter::TMX_to_Z2D(map);
    ASSERT_EQ(host->filters, std::vector<std::string>{"*.tmx"});
    EXPECT_EQ(fieldText(false), "world1_level01");
    EXPECT_EQ(fieldText(true), "puffet.base.PuffetStage") << "the base class the map's level is built on";
    EXPECT_EQ(tool->grid->rects().size(), fromMap.objects.size());
    EXPECT_EQ(MapWriter::stageXML.objects, fromMap.objects);
    EXPECT_TRUE(MapWriter::loadedTMX);
    EXPECT_EQ(tool->renderBounds(), (platform::Rectangle{0, 0, 20 * 32, 20 * 32})) << "bounds in tiles";

    pick("puffet.puzzles.Star");
    drag(cell(22, 3), cell(23, 4));
    ASSERT_EQ(MapWriter::stageXML.objects.size(), fromMap.objects.size() + 1);
    const zarn::Z2dObject& placed = MapWriter::stageXML.objects.back();
    // Both end cells of the drag count: columns 22 to 23 and rows 3 to 4 give a size of 2 by 2.
    EXPECT_EQ(placed, (zarn::Z2dObject{"puffet.puzzles.Star", 22, 3, 2, 2, {}}));
    EXPECT_EQ(MapWriter::stageXML.meta.ref, "world1_level01");
    // The star ends at column 22 + 2 = 24, past the map's 20, so the width grows to 24 * 32 = 768.
    // It reaches only row 5, so the height stays at 20 * 32 = 640.
    EXPECT_EQ(tool->renderBounds(), (platform::Rectangle{0, 0, 24 * 32, 20 * 32}))
        << "the test run's bounds follow the edited map";

    key(LEFT);
    EXPECT_EQ(MapWriter::stageXML.objects.back().x, 21) << "an arrow shifts the level while editing";
}

TEST_F(GameMapToolTest, SavesALevelDocumentAMapAndAClassThatLoadBackIdentically) {
    loadLevel1();
    pick("puffet.blocks.Wall");
    drag(cell(21, 0), cell(21, 19));
    // A copy, because the static document is cleared and reloaded further down.
    const Z2dDocument edited = MapWriter::stageXML;
    const auto saved = [&](const char* name) { return (temp.path / name).string(); };
    // The answers are used up in order, so they must follow the order of the three presses below.
    host->answers = {saved("a.z2d"), saved("world1_level01.h"), saved("a.tmx")};
    press(2, "Save Z2D");
    press(2, "Save Class");
    press(2, "Save TMX");
    EXPECT_EQ(host->suggested,
              (std::vector<std::string>{"world1_level01.z2d", "world1_level01.h", "world1_level01.tmx"}));

    // The level document has to match as a whole, while the saved map is compared by its objects,
    // layers and tilesets.
    EXPECT_EQ(Z2dDocument::parse(*platform::WholeFile::read(saved("a.z2d"))), edited);
    const std::string tmxText = *platform::WholeFile::read(saved("a.tmx"));
    const zarn::TmxProfile tmx = zarn::TmxProfile::parse(tmxText);
    EXPECT_EQ(MapWriter::TMX_to_Z2D(tmx).objects, edited.objects);
    const zarn::TmxProfile original = zarn::TmxProfile::parse(*platform::WholeFile::read(LEVEL_1));
    EXPECT_EQ(tmx.layers, original.layers) << "the loaded map's art stays in the saved map";
    EXPECT_EQ(tmx.tilesets, original.tilesets);

    const std::string source = *platform::WholeFile::read(saved("world1_level01.h"));
    // This only ties the file to the generator. The substrings below pin down its output:
    // puffet.base.PuffetStage becomes the include path puffet/base/PuffetStage.h, but the class is
    // named puffet::PuffetStage, without base.
    EXPECT_EQ(source, MapWriter::stageClassSource());
    EXPECT_THAT(source, HasSubstr("class world1_level01 : public puffet::PuffetStage {"));
    EXPECT_THAT(source, HasSubstr("#include \"puffet/base/PuffetStage.h\""));
    EXPECT_THAT(source, HasSubstr("_embed(\"world1_level01.tmx\")"));
    EXPECT_THAT(source, HasSubstr("_embed(\"world1_level01.z2d\")"));

    // A fresh start: the saved files give the same level, through the Input tab.
    press(1, "Clear");
    // The level has to be empty before each load; otherwise the objects left from editing would
    // satisfy the comparison by themselves.
    ASSERT_TRUE(MapWriter::stageXML.objects.empty());
    host->answers = {saved("a.z2d")};
    press(0, "Load Z2D");
    EXPECT_EQ(MapWriter::stageXML.objects, edited.objects);
    press(1, "Clear");
    host->answers = {saved("a.tmx")};
    press(0, "Load TMX");
    EXPECT_EQ(MapWriter::stageXML.objects, edited.objects);
    // The class name now comes from the file a.tmx instead of the level's earlier name.
    EXPECT_EQ(fieldText(false), "a");
}

TEST_F(GameMapToolTest, ClearTakesTheReferenceImageAndTheObjectsAndKeepsTheLoadedMap) {
    loadLevel1();
    host->answers = {(std::filesystem::path(QUENDLE_DATA_DIR) / "tilesets" / "forest_dirt_32.png").string()};
    press(0, "Load IMG");
    // This refers to the static pointer itself and holds no copy. After Clear it must therefore
    // still point to the image, now without a parent.
    const auto& reference = zarn::mapwriter::MapControlInput::loader;
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->parent, tool->mapStage.get());
    EXPECT_EQ(tool->mapStage->getChildIndex(*reference), 0) << "the image lies under the map and the grid";
    EXPECT_EQ(reference->scaleX, MapWriter::_scale);

    press(1, "Clear");
    EXPECT_FALSE(reference->parent);
    EXPECT_TRUE(MapWriter::stageXML.objects.empty());
    // Parsing the generated text shows what a save would contain, without going through the file
    // chooser.
    const zarn::TmxProfile saved = zarn::TmxProfile::parse(MapWriter::stageTMX());
    EXPECT_FALSE(saved.layers.empty()) << "the loaded map's art is still saved";
}

TEST_F(GameMapToolTest, TestRunsTheLevelInEveryStageClassByName) {
    loadLevel1();
    // Only the name is used from each entry: the tool has to find the class itself from the text
    // in the base class field.
    for (const auto& [name, make] : puffet::StageClasses::table()) {
        SCOPED_TRACE(name);
        setBaseClass(name);
        press(1, "Render");
        ASSERT_TRUE(tool->currentRender);
        // The loaded map is 20 by 20 tiles of 32 pixels, hence 640 each way.
        EXPECT_EQ(tool->renderBounds(), (platform::Rectangle{0, 0, 640, 640}));
        EXPECT_FALSE(tool->currentRender->objArray.empty());
        EXPECT_TRUE(tool->currentRender->display->parent == runtime.stage.get());
        EXPECT_EQ(tool->currentRender->display->getChildIndex(*tool->currentRender->bg), 0);
        // While editing, this same key moves every object by a cell, so the first object's x is
        // enough to show whether the shift took place.
        const double before = MapWriter::stageXML.objects.front().x;
        key(LEFT);
        EXPECT_EQ(MapWriter::stageXML.objects.front().x, before) << "no shift during a test run";
        key(ESCAPE);
        EXPECT_FALSE(tool->currentRender);
        // Checked after each class, so listeners left behind are reported under the class that
        // left them and not at the end of the loop.
        EXPECT_TRUE(zarn::EventManager::snapshot().keys.empty()) << "the bus is empty after a test run";
    }
}

TEST_F(GameMapToolTest, TheCharacterPlaysInAGameStage) {
    loadLevel1();
    setBaseClass("puffet.base.PuffetStage");
    press(1, "Render");
    auto* stage = dynamic_cast<puffet::PuffetStage*>(tool->currentRender.get());
    ASSERT_TRUE(stage);
    ASSERT_TRUE(stage->cameraTarget);
    // Time passes before the start position is read, so movement during the opening of the run is
    // not taken for an answer to the keys.
    runtime.advance(1500);
    const platform::Point start{stage->cameraTarget->x(), stage->cameraTarget->y()};
    // Each arrow is held for 100 and then given 1000 for the slide to finish. Only the final
    // position is compared, so a single direction may be blocked without failing the test.
    for (int arrow : {LEFT, RIGHT, UP}) {
        runtime.injectKeyDown(arrow);
        runtime.advance(100);
        runtime.injectKeyUp(arrow);
        runtime.advance(1000);
    }
    EXPECT_NE((platform::Point{stage->cameraTarget->x(), stage->cameraTarget->y()}), start);
    press(1, "Render");
    EXPECT_NE(tool->currentRender.get(), stage) << "a second Render starts a fresh run";
}

TEST_F(GameMapToolTest, ThePlayedSolutionTakesTheCharacterIntoTheExitAndEscapeReturnsToEditing) {
    loadLevel1();
    setBaseClass("puffet.base.PuffetStage");
    press(1, "Render");
    auto* stage = dynamic_cast<puffet::PuffetStage*>(tool->currentRender.get());
    ASSERT_TRUE(stage);
    const auto exit = std::find_if(stage->objArray.begin(), stage->objArray.end(),
                                   [](const auto& body) { return body->hasRef("exit"); });
    ASSERT_NE(exit, stage->objArray.end());
    // Shares ownership of the exit, so its display can still be read after the stage has let go of
    // it. The iterator would not survive a change to objArray.
    const std::shared_ptr<zarn::ZarnObj> door = *exit;
    runtime.advance(1000);
    pressRecordedSolution(runtime, "world1_level01");
    // Without the game around it the win hands nothing on: the exit takes the character and is gone.
    EXPECT_TRUE(stepUntil(
        runtime, [&] { return door->display->alpha == 0; }, 10000));
    key(ESCAPE);
    EXPECT_FALSE(tool->currentRender);
    EXPECT_EQ(MapWriter::stageXML.objects.size(), 21u) << "the edited level is untouched by its run";
}

TEST_F(GameMapToolTest, WithoutAMapTheBoundsAreTheGridsExtentInPixels) {
    pick("puffet.blocks.Wall");
    drag(cell(0, 0), cell(9, 7));
    setBaseClass("net.kelvorn.zarn2D.ZarnStage");
    ASSERT_TRUE(tool->render());
    // The wall covers columns 0 to 9 and rows 0 to 7, so 10 * 32 = 320 by 8 * 32 = 256.
    EXPECT_EQ(tool->currentRender->bounds, (platform::Rectangle{0, 0, 320, 256}));
}

TEST_F(GameMapToolTest, ClassNamesAreDottedIdentifiersOnly) {
    auto& field = *tool->controller->controller_input->tf_class;
    click(field);
    ASSERT_TRUE(platform::KeyboardFocus::has(field));
    field.text.clear();
    // The space, the hyphen and the exclamation mark are dropped one by one, while the rest of the
    // typed text is kept.
    runtime.injectText("my level-2.x!");
    runtime.step();
    EXPECT_EQ(field.text, "mylevel2.x");

    // The name is cut at the first dot, not the last, so "level3.backup.tmx" gives "level3".
    tool->fileChosen("/maps/level3.backup.tmx");
    EXPECT_EQ(field.text, "level3");
    // A leading digit and a space each rule this out as an identifier, so the earlier name stays.
    tool->fileChosen("/maps/3rd level.tmx");
    EXPECT_EQ(field.text, "level3") << "a file name that is no class name leaves the field";

    // Stores "level3" first, so there is a good name to fall back on when "bad." ends in a dot
    // with nothing after it.
    tool->grid->updateXML();
    field.text = "bad.";
    tool->grid->updateXML();
    EXPECT_EQ(MapWriter::metaXML.ref, "level3") << "a half-typed name keeps the last good one";

    setBaseClass("puffet.base.NoSuchStage");
    EXPECT_FALSE(tool->render());
    EXPECT_THAT(tool->controller->status->text, HasSubstr("puffet.base.NoSuchStage"));
}

TEST_F(GameMapToolTest, AFileThatIsNotADocumentFailsItsLoadAndKeepsTheLevel) {
    loadLevel1();
    const Z2dDocument before = MapWriter::stageXML;
    const std::string junk = (temp.path / "junk.tmx").string();
    // Neither element is closed, so the text fails to parse whichever loader is given it.
    ASSERT_TRUE(platform::DurableFile::write(junk, "<map><objectgroup>"));
    EXPECT_FALSE(tool->loadMapFile(junk));
    EXPECT_FALSE(tool->loadZ2DFile(junk));
    EXPECT_EQ(MapWriter::stageXML, before);
    EXPECT_THAT(tool->controller->status->text, HasSubstr("junk.tmx cannot be loaded"));
}

TEST_F(GameMapToolTest, LooksLikeAToolWithTheMapUnderItsGrid) {
    loadLevel1();
    pick("puffet.puzzles.Star");
    drag(cell(22, 3), cell(22, 3));
    // Null when the variable is not set, and then the pictures are written to the temporary folder
    // only. The named folder must already exist, since copy_file creates no directories.
    const char* keep = std::getenv("QUENDLE_MAPTOOL_SHOTS"); // a folder to keep the pictures in
    const auto shot = [&](const std::string& name) {
        const std::filesystem::path picture = temp.path / name;
        ASSERT_TRUE(runtime.renderToPNG(picture.string()));
        if (keep)
            std::filesystem::copy_file(picture, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    };
    shot("maptool_edit.png");
    click(*tabButton(0));
    shot("maptool_input.png");
    setBaseClass("puffet.base.PuffetStage");
    ASSERT_TRUE(tool->render());
    runtime.advance(1500);
    shot("maptool_render.png");
}

} // namespace
