/*
 * Drives the level editor with injected pointer and key events and compares the resulting level
 * with expected cells. Input goes through the screen's grid into the static MapWriter::stageXML,
 * which level() reads back, while EditorState holds the chosen object type and whether the level
 * has been completed. Positions are counted in cells, and objects are compared in the order they
 * are stored. Other tests cover a fresh screen, the rebuilding of the grid from the level and the
 * layout on a smaller stage.
 */
#include "EditorFixture.h"
#include "puffet/maker/EditorPalette.h"

#include <gmock/gmock.h>

namespace {

using puffet::maker::EditorState;
using zarn::mapwriter::MapWriter;

// One object of the level, in cells. The default comparison lets whole levels be compared as
// vectors, and GoogleTest finds PrintTo by argument lookup, so a failure prints cells instead of
// raw bytes.
struct Placed {
    std::string ref;
    double x, y, width, height;
    bool operator==(const Placed&) const = default;
    friend void PrintTo(const Placed& p, std::ostream* out) {
        *out << p.ref << " " << p.x << "," << p.y << " " << p.width << "x" << p.height;
    }
};

// Copies the objects out of the static level, so the result does not change with later edits. The
// order counts in comparisons.
std::vector<Placed> level() {
    std::vector<Placed> placed;
    for (const auto& object : MapWriter::stageXML.objects)
        placed.push_back({object.ref, object.x, object.y, object.width, object.height});
    return placed;
}

TEST_F(EditorTest, AFreshEditorShowsTheFilePanelWithPlayAndPublishOff) {
    auto& screen = openEditor();
    EXPECT_TRUE(screen.saveLoadButtons->visible);
    EXPECT_FALSE(screen.itemButtons->visible);
    EXPECT_FALSE(screen.controlRenderButton->mouseEnabled);
    EXPECT_FALSE(screen.publishButton->mouseEnabled);
    for (const auto& row : screen.statusRows)
        EXPECT_EQ(row.tick->alpha, 0);
    EXPECT_EQ(EditorState::currentObjectRef, "puffet.blocks.Wall");
    EXPECT_EQ(screen.tf_message->text, "OFFLINE: PUBLISHING IS OFF");
    snapshot("editor_fresh.png");
}

TEST_F(EditorTest, ThePointerAndTheKeyboardCursorDrawShiftAndEraseObjects) {
    auto& screen = openEditor();
    // The pointer: a wall floor dragged right to left, the player clicked into one cell.
    drag(8, 6, 1, 6);
    pick("puffet.players.Player");
    pointer(Kind::Move, cellPoint(2, 5));
    pointer(Kind::LeftDown, cellPoint(2, 5));
    pointer(Kind::LeftUp, cellPoint(2, 5));
    // The keyboard: an exit from the cursor (where the pointer left it, on the player) three cells
    // right, to a cell up and left of there.
    pick("puffet.puzzles.Exit");
    press(TAB);
    EXPECT_EQ(screen.keyFocus(), "grid");
    // The cursor starts on the player at (2, 5). Three steps right reach (5, 5), where the first
    // space sets one corner; left and up lead to (4, 4), where the second space sets the other.
    // The exit thus covers 2 x 2 cells from (4, 4).
    for (int key : {RIGHT, RIGHT, RIGHT, SPACE, LEFT, UP, SPACE})
        press(key);
    // The wall was dragged from column 8 back to column 1, and both ends count: x is 1 and the
    // width is 8 - 1 + 1 = 8.
    EXPECT_EQ(level(), (std::vector<Placed>{{"puffet.blocks.Wall", 1, 6, 8, 1},
                                            {"puffet.players.Player", 2, 5, 1, 1},
                                            {"puffet.puzzles.Exit", 4, 4, 2, 2}}));
    // The bounds reach from cell 0 to the far edge of the objects: the wall ends at 1 + 8 = 9
    // columns and 6 + 1 = 7 rows, at 32 pixels a cell.
    EXPECT_EQ(MapWriter::stageXML.meta.boundsW, 9 * 32);
    EXPECT_EQ(MapWriter::stageXML.meta.boundsH, 7 * 32);
    EXPECT_EQ(screen.grid().cursorCell(), (platform::Point{4, 4}));
    runtime.advance(200);
    EXPECT_TRUE(screen.controlRenderButton->mouseEnabled) << "a player and an exit make it playable";
    snapshot("editor_drawn.png");

    // The keyboard delete takes the topmost object under the cursor, then the cursor stops at cell 0.
    press(DELETE);
    EXPECT_EQ(level().size(), 2u);
    // Forty presses are more than the grid has columns, so the cursor must stop at the edge in
    // both directions instead of wrapping round.
    for (int i = 0; i < 40; ++i)
        press(LEFT);
    EXPECT_EQ(screen.grid().cursorCell().x, 0);
    for (int i = 0; i < 40; ++i)
        press(RIGHT);
    EXPECT_EQ(screen.grid().cursorCell().x, 31) << "the cursor stays on the grid";

    // Shifting moves everything, also past the edge; a right-click erases a painted object.
    press(TAB);
    clickButton(*screen.fileMenuButton);
    for (const auto& child : screen.controls->children()) {
        auto button = std::dynamic_pointer_cast<zarn::ui::MenuButton>(child);
        // The button is found by the function it calls, not by its place in the panel. Two clicks
        // move the wall from column 1 to -1, with its width unchanged, and the player from 2 to 0.
        if (button->funcRef == "moveLeft") {
            clickButton(*button);
            clickButton(*button);
        }
    }
    EXPECT_EQ(level(), (std::vector<Placed>{{"puffet.blocks.Wall", -1, 6, 8, 1},
                                            {"puffet.players.Player", 0, 5, 1, 1}}));
    const platform::Point player = cellPoint(0, 5);
    pointer(Kind::Move, player);
    // Press and release are queued together and handled by the one step that follows.
    runtime.injectPointer({Kind::RightDown, player.x, player.y, runtime.now()});
    runtime.injectPointer({Kind::RightUp, player.x, player.y, runtime.now()});
    runtime.step();
    EXPECT_EQ(level(), (std::vector<Placed>{{"puffet.blocks.Wall", -1, 6, 8, 1}}));
}

TEST_F(EditorTest, AReleaseWithoutAPressPlacesNothing) {
    auto& screen = openEditor();
    pointer(Kind::Move, cellPoint(3, 3));
    pointer(Kind::LeftUp, cellPoint(3, 3));
    EXPECT_TRUE(level().empty());
    EXPECT_TRUE(screen.grid().rects().empty());
}

TEST_F(EditorTest, ADoubleClickErasesARebuiltObjectAndPaintsNothing) {
    openEditor();
    drag(2, 2, 4, 3);
    // Set before the new screen is built, so a rebuild that counted as an edit would clear the
    // flag and fail the check below.
    EditorState::levelHasBeenCompleted = true;
    game->showMenu("editor"); // a new screen rebuilds the grid from the level
    runtime.advance(1500);
    EXPECT_TRUE(EditorState::levelHasBeenCompleted) << "a rebuild is no change";
    ASSERT_EQ(editor()->grid().rects().size(), 1u);
    EXPECT_TRUE(editor()->grid().rects().front()->rebuilt);
    // No time is advanced between the two clicks. The object is erased, and the clicks that land
    // on the emptied cell must not paint a new one there.
    for (int click = 0; click < 2; ++click) {
        pointer(Kind::LeftDown, cellPoint(3, 2));
        pointer(Kind::LeftUp, cellPoint(3, 2));
    }
    EXPECT_TRUE(level().empty());
    // Erasing is a real change, so the level has to be completed again.
    EXPECT_FALSE(EditorState::levelHasBeenCompleted);
}

class SmallStageEditorTest : public EditorTest {
protected:
    // The size is static and is set once before the suite's first test, ahead of any fixture
    // object. It is put back afterwards because other editor tests share it.
    static void SetUpTestSuite() { stageSize = {1024, 600}; }
    static void TearDownTestSuite() { stageSize = {1280, 720}; }
};

TEST_F(SmallStageEditorTest, TheLayoutFitsTheVisibleRectangle) {
    runtime.scaleMode = platform::ScaleMode::NoScale;
    auto& screen = openEditor();
    screen.update();
    const auto area = screen.screenRect.value();
    for (const platform::DisplayObject* part : std::initializer_list<const platform::DisplayObject*>{
             screen.mapStage.get(), screen.quit.get(), screen.controls.get(), screen.itemButtons.get(),
             screen.tf_currentFileName.get()}) {
        // Each part's origin is turned into stage coordinates, since the parts may sit in
        // different parents, and must not lie left of or above the visible area.
        const platform::Point topLeft = part->localToGlobal({0, 0});
        EXPECT_GE(topLeft.x, area.x);
        EXPECT_GE(topLeft.y, area.y);
    }
    const platform::Point gridCorner = screen.grid().localToGlobal({640, 640});
    EXPECT_LE(gridCorner.y, area.y + area.height);
    const platform::Point quitCorner = screen.quitButton->localToGlobal({176, 48});
    EXPECT_LE(quitCorner.x, area.x + area.width);
    snapshot("editor_1024x600.png", 1024, 600);
}

} // namespace
