/*
 * Saves the editor's level through the name dialog, loads it back through the load panel and
 * checks the .tmx files left in the temporary folder. EditorState::currentLevelName steers the
 * flow: with an empty name the save button opens the dialog, with a name it writes the file at
 * once. Dialog and load panel both appear as the game's overlay, so a test sees whether one is
 * open by casting that pointer. MapWriter::stageTMX() gives the text that files are compared with.
 */
#include "EditorFixture.h"
#include "platform/KeyboardFocus.h"
#include "platform/WholeFile.h"
#include "puffet/maker/LocalLevelFile.h"
#include "puffet/maker/PuffetMakerLocalBrowser.h"
#include "puffet/maker/SetFilename.h"
#include "support/FileSizeLimit.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

// Saving the editor's level under a name through the save dialog, and loading it back through the
// load panel; real files in the temporary storage folder.
namespace {

namespace fs = std::filesystem;
using puffet::maker::EditorState;
using puffet::maker::PuffetMakerLocalBrowser;
using puffet::maker::SetFilename;
using zarn::mapwriter::MapWriter;

class EditorFilesTest : public EditorTest {
protected:
    // A read-only folder; where permissions do not hold (a root user) a folder in the place of the
    // level's temporary file makes the write fail all the same.
    void drawSomething() {
        // Three objects result: a wall in row 6, drawn with the type a fresh editor starts with, a
        // player in one cell and a key two cells high. Later checks count on three rectangles.
        openEditor();
        drag(1, 6, 6, 6);
        pick("puffet.players.Player");
        drag(2, 5, 2, 5);
        pick("puffet.puzzles.KeyB");
        drag(4, 4, 4, 5);
    }
    // Null when there is no overlay or when it is of another kind, so the tests use null to mean
    // that the dialog has closed.
    SetFilename* dialog() const { return dynamic_cast<SetFilename*>(game->overlay.get()); }
    PuffetMakerLocalBrowser* loadPanel() const {
        return dynamic_cast<PuffetMakerLocalBrowser*>(game->overlay.get());
    }
    void openSaveDialog() {
        clickButton(*editor()->fileMenuButton);
        clickButton(*editor()->saveButton);
        runtime.advance(600);
    }
    // Sends text input rather than key presses; one step delivers it to the field that has the
    // keyboard focus.
    void type(const std::string& text) {
        runtime.injectText(text);
        runtime.step();
    }
    std::string fileText(const std::string& name) const {
        return platform::WholeFile::read(temp.path / (name + ".tmx")).value_or("<none>");
    }
};

TEST_F(EditorFilesTest, ALevelSavedUnderANameLoadsBackIdenticalInANewScreen) {
    drawSomething();
    // Taken before saving, so the file and the reloaded level are both compared with what was
    // drawn.
    const std::string drawn = MapWriter::stageTMX();
    openSaveDialog();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(platform::KeyboardFocus::has(*dialog()->input)) << "the name field has the keys";
    type("My Wd Level");
    EXPECT_TRUE(editor()->grid().rects().size() == 3) << "typing W and D leaves the grid alone";
    snapshot("editor_save_dialog.png");
    press(ENTER);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(EditorState::currentLevelName, "My Wd Level");
    EXPECT_EQ(editor()->tf_currentFileName->text, "MY WD LEVEL");
    EXPECT_EQ(fileText("My Wd Level"), drawn);

    // Clears the level and its name, so whatever appears after loading must come from the file.
    clickButton(*editor()->newButton);
    EXPECT_TRUE(MapWriter::stageXML.objects.empty());
    EXPECT_EQ(EditorState::currentLevelName, "");
    game->showMenu("editor");
    runtime.advance(1500);
    clickButton(*editor()->loadButton);
    runtime.advance(600);
    ASSERT_NE(loadPanel(), nullptr);
    EXPECT_TRUE(loadPanel()->rows[0]->visible);
    EXPECT_FALSE(loadPanel()->rows[1]->visible);
    EXPECT_EQ(loadPanel()->rows[0]->tf_name->text, "My Wd Level");
    EXPECT_EQ(loadPanel()->tf_author->text, "You");
    EXPECT_NE(loadPanel()->preview, nullptr);
    snapshot("editor_load_panel.png");
    // In this panel the play button loads the chosen level into the editor and closes the overlay.
    clickButton(*loadPanel()->playButton);
    EXPECT_EQ(game->overlay, nullptr);
    EXPECT_EQ(EditorState::currentLevelName, "My Wd Level");
    EXPECT_EQ(MapWriter::stageTMX(), drawn);
    EXPECT_EQ(editor()->grid().rects().size(), 3u);
}

TEST_F(EditorFilesTest, TheDialogRefusesBadNamesAsksBeforeReplacingAndEscapeCancels) {
    drawSomething();
    ASSERT_TRUE(puffet::maker::LocalLevelFile::save("taken", "<map/>"));
    openSaveDialog();
    // Used as a path, this name would end up beside the temporary folder, which is why the check
    // below looks in the parent.
    type("../outside");
    press(ENTER);
    ASSERT_NE(dialog(), nullptr) << "a refused name keeps the dialog open";
    EXPECT_FALSE(dialog()->tf_message->text.empty());
    EXPECT_FALSE(fs::exists(temp.path.parent_path() / "outside.tmx"));
    // Sets the text directly to replace the refused name, which is still in the field.
    dialog()->input->text = "taken";
    // The first Enter only asks, and the old text is still in the file. The second Enter confirms
    // and overwrites it.
    press(ENTER);
    ASSERT_NE(dialog(), nullptr) << "replacing a level asks first";
    EXPECT_EQ(fileText("taken"), "<map/>");
    press(ENTER);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(fileText("taken"), MapWriter::stageTMX());

    // The save above left "taken" as the current name, and with a name the save button would write
    // without opening the dialog.
    EditorState::currentLevelName.clear();
    openSaveDialog();
    type("never");
    press(ESCAPE);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(fs::exists(temp.path / "never.tmx"));
    EXPECT_EQ(EditorState::currentLevelName, "");
}

// Runs a command with Qt off screen; its exit status, and what it printed in `printed`.
int runOffscreen(const std::string& command, const fs::path& folder, std::string& printed) {
    const fs::path log = folder / "command.log";
    // Output and errors go to one log file, which is read back after the command ends. Paths stand
    // in single quotes because a level name may hold spaces, as "for tiled" does.
    const std::string line = "XDG_RUNTIME_DIR='" + folder.string() + "' QT_QPA_PLATFORM=offscreen " +
                             command + " >'" + log.string() + "' 2>&1";
    // The status is passed on as std::system returns it; the tests compare it with 0 for success.
    const int status = std::system(line.c_str());
    printed = platform::WholeFile::read(log).value_or("");
    return status;
}

TEST_F(EditorFilesTest, ASavedLevelOpensInTiledWithoutWarnings) {
    if (std::system("command -v tiled >/dev/null && command -v tmxrasterizer >/dev/null") != 0)
        GTEST_SKIP() << "Tiled is not installed";
    drawSomething();
    EditorState::currentLevelName = "for tiled";
    ASSERT_TRUE(editor()->save_tmx());
    const fs::path map = temp.path / "for tiled.tmx", copy = temp.path / "copy.tmx",
                   picture = temp.path / "map.png";
    std::string printed;
    EXPECT_EQ(runOffscreen("tiled --export-map tmx '" + map.string() + "' '" + copy.string() + "'", temp.path,
                           printed),
              0);
    EXPECT_EQ(printed, "") << "Tiled reads the map without a word";
    // Looks for the object's type in Tiled's own copy, which shows that Tiled read the object and
    // not just the outer map.
    EXPECT_NE(platform::WholeFile::read(copy).value_or("").find("puffet.puzzles.KeyB"), std::string::npos);
    EXPECT_EQ(
        runOffscreen("tmxrasterizer '" + map.string() + "' '" + picture.string() + "'", temp.path, printed),
        0);
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(fs::exists(picture));
}

TEST_F(EditorFilesTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
    drawSomething();
    ASSERT_TRUE(puffet::maker::LocalLevelFile::save("kept", "old"));
    // With a name set, the save button goes straight to the file, so the failure is reported in
    // the editor's message line and not in a dialog.
    EditorState::currentLevelName = "kept";
    clickButton(*editor()->fileMenuButton);
    {
        // No file may grow: the level file's write fails, for a root user too.
        const FileSizeLimit nothingWritten(0);
        clickButton(*editor()->saveButton);
    }
    // The old text must survive whole: a save that emptied the file before writing would leave
    // nothing here.
    EXPECT_EQ(fileText("kept"), "old");
    EXPECT_EQ(editor()->tf_message->text, "SAVING FAILED: THE LEVEL FILE WAS NOT WRITTEN");
    snapshot("editor_save_failed.png");
}

} // namespace
