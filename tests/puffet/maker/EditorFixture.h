#pragma once

#include "../../platform/TempFolder.h"
#include "mapwriter/MapWriter.h"
#include "media/SaveFile.h"
#include "platform/PointerInput.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "puffet/Assets.h"
#include "puffet/Main.h"
#include "puffet/maker/EditorState.h"
#include "puffet/maker/PuffetMaker.h"
#include "zarn2D/events/EventManager.h"

#include <gtest/gtest.h>
#include <string>

// The whole game headless on the real content, opened on the level editor with a fresh level, a
// temporary storage folder for the level files, and the pointer and keys of a player.
class EditorTest : public testing::Test {
protected:
    using Kind = platform::PointerInput::Kind;
    static constexpr int TAB = 9, SPACE = 32, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, ENTER = 13,
                         ESCAPE = 27, DELETE = 46;

    void SetUp() override {
        platform::StorageFolder::setOverride(temp.path);
        puffet::Assets::dataFolder = QUENDLE_DATA_DIR;
        resetEditorState();
        game = std::make_shared<puffet::Main>(runtime);
        runtime.stage->addChild(game);
        if (!puffet::Assets::spriteSheet_src || !puffet::Assets::tm)
            GTEST_SKIP() << "the sprite sheets are not built";
        game->start();
        runtime.advance(200);
    }
    void TearDown() override {
        if (game) runtime.stage->removeChild(*game);
        game.reset();
        zarn::EventManager::clear();
        zarn::media::SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
        resetEditorState();
    }
    static void resetEditorState() {
        using puffet::maker::EditorState;
        EditorState::currentLevelName.clear();
        EditorState::currentObjectRef = "puffet.blocks.Wall";
        EditorState::currentObjectColor = 0;
        EditorState::levelHasBeenCompleted = false;
        zarn::mapwriter::MapWriter::stageXML = {};
        zarn::mapwriter::MapWriter::metaXML = {};
    }

    puffet::maker::PuffetMaker* editor() const {
        return dynamic_cast<puffet::maker::PuffetMaker*>(game->menu.get());
    }
    // Opens the editor and lets it slide in.
    puffet::maker::PuffetMaker& openEditor() {
        game->showMenu("editor");
        runtime.advance(1500);
        return *editor();
    }
    void press(int keyCode) {
        runtime.injectKeyDown(keyCode);
        runtime.step();
        runtime.injectKeyUp(keyCode);
        runtime.step();
    }
    // The stage point of a grid cell's inside (a quarter cell in from its corner).
    platform::Point cellPoint(int column, int row) {
        auto& g = editor()->grid();
        return g.localToGlobal({(column + 0.25) * g._tileWidthScaled, (row + 0.25) * g._tileHeightScaled});
    }
    void pointer(Kind kind, platform::Point at) {
        runtime.injectPointer({kind, at.x, at.y, runtime.now()});
        runtime.step();
    }
    // A press on one cell, a drag and a release on another.
    void drag(int fromColumn, int fromRow, int toColumn, int toRow) {
        pointer(Kind::Move, cellPoint(fromColumn, fromRow));
        pointer(Kind::LeftDown, cellPoint(fromColumn, fromRow));
        pointer(Kind::Move, cellPoint(toColumn, toRow));
        pointer(Kind::LeftUp, cellPoint(toColumn, toRow));
    }
    // Clicks the editor's button of that action through the pointer.
    void clickButton(const zarn::ui::MenuButton& button) {
        const platform::Point at = button.localToGlobal({4, 4});
        pointer(Kind::Move, at);
        pointer(Kind::LeftDown, at);
        pointer(Kind::LeftUp, at);
    }
    // Picks the palette item of that type (on the page that holds it).
    void pick(const std::string& typeName);
    void snapshot(const std::string& file, int width = 1280, int height = 720) {
        const auto image = platform::renderToBitmap(*runtime.stage, width, height, 0xFF000000);
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->savePNG(std::string(QUENDLE_TEST_BINARY_DIR) + "/" + file));
    }

    // The stage's size for the tests of a suite.
    static inline std::pair<int, int> stageSize{1280, 720};

    TempFolder temp;
    platform::Runtime runtime{platform::RuntimeOptions{true, stageSize.first, stageSize.second}};
    std::shared_ptr<puffet::Main> game;
};
