/*
 * Checks the debug text field and the cheat that places the character, both through injected keys
 * and pointer events. startGame brings the game up first, and the runtime is stepped after input
 * so that the game handles it before the result is read. The flags involved are statics in Config,
 * which the fixture clears after each test.
 */
#include "platform/Keyboard.h"
#include "puffet/Config.h"
#include "puffet/Tracking.h"
#include "puffet/base/PuffetStage.h"
#include "support/HeadlessGame.h"

#include <cmath>

// The developer's side of the running game: the debug output that Ctrl+B opens and the click that
// moves the character while cheats are on.
namespace {

using namespace puffet;

class DebugAndCheatsTest : public HeadlessGame {
protected:
    void TearDown() override {
        Config::debugMode = Config::cheatsEnabled = false;
        HeadlessGame::TearDown();
    }
    void startGame() {
        game->start();
        play(200);
    }
    // Press and release are given a step each, so the game handles them in order and in separate
    // frames.
    void click(double x, double y) {
        runtime.injectPointer({platform::PointerInput::Kind::LeftDown, x, y, 0});
        runtime.step();
        runtime.injectPointer({platform::PointerInput::Kind::LeftUp, x, y, 0});
        runtime.step();
    }
};

TEST_F(DebugAndCheatsTest, CtrlBShowsTheDebugOutputWithTheVersionOnTop) {
    startGame();
    EXPECT_EQ(Tracking::output_tf, nullptr);
    // Ctrl goes down before B and comes up after it, so it is held for the whole of the B press.
    runtime.injectKeyDown(platform::Keyboard::CONTROL);
    runtime.injectKeyDown('B');
    runtime.step();
    runtime.injectKeyUp('B');
    runtime.injectKeyUp(platform::Keyboard::CONTROL);
    runtime.step();
    ASSERT_NE(Tracking::output_tf, nullptr);
    EXPECT_TRUE(Config::debugMode);
    EXPECT_EQ(Tracking::output_tf->text.rfind("Version: 0.2.383\n", 0), 0u) << Tracking::output_tf->text;
    EXPECT_EQ(Tracking::output_tf->parent, game.get());
    EXPECT_FALSE(Tracking::output_tf->mouseEnabled);
    EXPECT_DOUBLE_EQ(Tracking::output_tf->alpha, 0.6);
    // The field is a child of the game but is also reached through a static pointer. Taking the
    // game down must clear that pointer, or it would refer to a destroyed field.
    runtime.stage->removeChild(*game);
    game.reset();
    EXPECT_EQ(Tracking::output_tf, nullptr) << "the field goes with the game";
}

TEST_F(DebugAndCheatsTest, WithCheatsOnACtrlClickMovesTheCharacterToTheClickedTile) {
    Config::cheatsEnabled = true;
    startGame();
    game->loadLevel(Config::games.front(), 0, 0);
    runtime.advance(4000);
    PuffetStage* stage = game->stage();
    ASSERT_TRUE(stage && stage->cameraTarget);
    const auto& character = *stage->cameraTarget;
    const double startX = character.x(), startY = character.y();
    // A point three tiles right of the character's tile and a little inside that tile.
    const platform::Point target = stage->display->localToGlobal({startX + 3 * 32 + 20, startY + 5});

    // The same point is clicked first without Ctrl, which shows that the later move comes from the
    // key and not from the click alone.
    click(target.x, target.y);
    EXPECT_EQ(character.x(), startX) << "without Ctrl nothing moves";
    runtime.injectKeyDown(platform::Keyboard::CONTROL);
    runtime.step();
    click(target.x, target.y);
    // The 20 pixels inside the tile must be dropped. From x 64 the click lands at 180, which is in
    // tile 5, and the character goes to 160, exactly 96 further on.
    EXPECT_DOUBLE_EQ(character.x(), startX + 3 * 32);
    // The row is snapped to the grid as well: a y of 70 lies in row 2 and becomes 64.
    EXPECT_DOUBLE_EQ(character.y(), std::floor(startY / 32) * 32);
    runtime.injectKeyUp(platform::Keyboard::CONTROL);
    runtime.step();
}

} // namespace
