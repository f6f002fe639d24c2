#include "EditorFixture.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/overlays/LevelEnd.h"
#include "puffet/overlays/Pause.h"

// Test play of a level drawn in the editor: played through the key router, won, and back in the
// editor with the same level; the pause panel's restart and back during a test play.
namespace {

using puffet::SaveKeyScheme;
using puffet::maker::EditorState;
using zarn::mapwriter::MapWriter;

class EditorTestPlayTest : public EditorTest {
protected:
    // A floor with a wall at each end; the player, an egg and the exit on it, left to right: RIGHT wins.
    void drawWinnableLevel() {
        auto& screen = openEditor();
        drag(0, 6, 8, 6);
        drag(0, 5, 0, 5);
        drag(8, 5, 8, 5);
        pick("puffet.players.Player");
        drag(1, 5, 1, 5);
        pick("puffet.puzzles.Star");
        press(TAB);
        for (int key : {RIGHT, RIGHT, RIGHT})
            press(key);
        press(SPACE);
        press(SPACE);
        press(TAB);
        pick("puffet.puzzles.Exit");
        drag(7, 5, 7, 5);
        runtime.advance(200);
        ASSERT_TRUE(screen.levelIsPlayable());
    }
    // Play, from the editor's button; the start card hands over to the level.
    void testPlay() {
        clickButton(*editor()->controlRenderButton);
        ASSERT_NE(game->stage(), nullptr);
        runtime.advance(2700);
    }
    template <class Panel> Panel* panel() const { return dynamic_cast<Panel*>(game->overlay.get()); }
    static bool anyProgress() {
        for (const char* pack : {SaveKeyScheme::MAIN_PACK_KEY, "QuendleFinal_PuffetMaker"})
            for (const char* state : {SaveKeyScheme::STARTED, SaveKeyScheme::COMPLETE})
                if (SaveKeyScheme::isSet(SaveKeyScheme::levelProgressKey(pack, 0, 0, state))) return true;
        return false;
    }
};

TEST_F(EditorTestPlayTest, ADrawnLevelIsWonThroughTheKeysAndTheEditorComesBackWithIt) {
    drawWinnableLevel();
    const auto drawn = MapWriter::stageXML;
    const std::string text = MapWriter::stageTMX();
    testPlay();
    EXPECT_EQ(game->menu, nullptr) << "the editor is torn down for the test play";
    EXPECT_EQ(game->returnToScreen(), "editor");
    runtime.injectKeyDown(RIGHT);
    runtime.step();
    runtime.injectKeyUp(RIGHT);
    runtime.advance(3500);
    ASSERT_NE(panel<puffet::overlays::LevelEnd>(), nullptr) << "the level is won";
    snapshot("editor_testplay_won.png");
    EXPECT_TRUE(EditorState::levelHasBeenCompleted);
    runtime.advance(9500);
    ASSERT_NE(editor(), nullptr) << "the end panel leads back to the editor";
    EXPECT_EQ(MapWriter::stageXML.objects, drawn.objects);
    EXPECT_EQ(MapWriter::stageTMX(), text);
    EXPECT_EQ(editor()->keyFocus(), "menu");
    EXPECT_EQ(EditorState::currentObjectRef, "puffet.blocks.Wall");
    EXPECT_FALSE(anyProgress()) << "a test play writes no level progress";
    runtime.advance(200);
    EXPECT_EQ(editor()->statusRows[3].tick->alpha, 1) << "the completed row is on";
}

TEST_F(EditorTestPlayTest, ThePausePanelRestartsTheDrawnLevelAndLeadsBackToTheEditor) {
    drawWinnableLevel();
    testPlay();
    auto* pause = panel<puffet::overlays::Pause>();
    ASSERT_NE(pause, nullptr);
    press(ESCAPE);
    runtime.advance(600);
    ASSERT_TRUE(pause->pauseScreenShown);
    snapshot("editor_testplay_paused.png");
    clickButton(*pause->reloadButton);
    ASSERT_NE(game->stage(), nullptr);
    EXPECT_EQ(game->levelname, "loadedlevel") << "the restart plays the drawn map again";
    EXPECT_FALSE(anyProgress());
    runtime.advance(2700);
    pause = panel<puffet::overlays::Pause>();
    ASSERT_NE(pause, nullptr);
    press(ESCAPE);
    runtime.advance(600);
    clickButton(*pause->backButton);
    runtime.advance(1500);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->grid().rects().size(), MapWriter::stageXML.objects.size());
    EXPECT_FALSE(EditorState::levelHasBeenCompleted);
}

} // namespace
