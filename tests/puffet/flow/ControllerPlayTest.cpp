/*
 * Drives the game through a virtual SDL controller and checks the screens, settings and turns that
 * result. The fixture starts the game, connects the pad and waits for the title, so each test
 * begins there. Most menu steps go through choose, which walks the cursor to a button with
 * selectButton, presses A and waits for the screen to settle. The level itself is played by
 * translating a recorded keyboard solution into D-pad presses with the same waits. Pictures are
 * rendered along the way under numbered or plain names.
 */
#include "media/Audio.h"
#include "puffet/Config.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/cutscenes/Intro.h"
#include "puffet/menus/Options.h"
#include "puffet/menus/Start.h"
#include "puffet/menus/WorldAndLevel.h"
#include "puffet/overlays/LevelEnd.h"
#include "puffet/overlays/LevelStart.h"
#include "puffet/overlays/Pause.h"
#include "support/HeadlessGame.h"
#include "support/RecordedSolution.h"
#include "support/VirtualController.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

// The whole game played with a game controller alone: every screen on the way worked by the D-pad,
// the bottom face button and Start, and a level won with the D-pad.
namespace {

using namespace puffet;

class ControllerPlayTest : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before the game is used.
        if (IsSkipped()) return;
        game->start();
        // The pad is created after start, so the game meets it as a controller plugged in while it
        // is already running.
        pad = std::make_unique<VirtualController>();
        play(6500); // the logos, then the title
        play(1500); // its fade-in
    }
    void TearDown() override {
        // The pad goes before the base class takes the game down. After a skipped SetUp it is
        // still null, and resetting it does nothing.
        pad.reset();
        HeadlessGame::TearDown();
    }
    // Time is played both while the button is down and after its release, so the game sees two
    // separate states and the next press counts as a new one.
    void press(SDL_GameControllerButton button, int64_t holdMs = 50) {
        pad->button(button, true);
        play(holdMs);
        pad->button(button, false);
        play(50);
    }
    // Moves the cursor with the D-pad until the button is selected: towards the button as the player
    // sees it first, and another way from a button where that way was tried already.
    void selectButton(const std::string& funcRef) {
        std::map<std::string, std::set<int>> tried; // by the button selected
        // The limit keeps an unreachable button from looping for ever; after 40 presses the test
        // fails with the button's name.
        for (int tries = 0; tries < 40; ++tries) {
            zarn::ui::Menu* screen = keyedScreen();
            ASSERT_NE(screen, nullptr);
            // The selected button is held weakly by the screen, so this is null when nothing is
            // selected yet or the button has gone.
            const auto chosen = screen->lastButton.lock();
            if (chosen && chosen->funcRef == funcRef) return;
            const auto target = findButton(*screen, funcRef);
            ASSERT_NE(target, nullptr) << funcRef << " is not on the screen";
            const platform::Point to = centreOf(*target), from = screen->dpadCursor;
            // Measured from the cursor, with y growing downwards, so a positive dy means the
            // button lies below.
            const double dx = to.x - from.x, dy = to.y - from.y;
            const SDL_GameControllerButton across =
                dx > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            const SDL_GameControllerButton along =
                dy > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP;
            // The axis with the greater distance comes first. With dx 100 and dy -30 the order is
            // right, up, and then the two remaining ways, down and left.
            std::vector<SDL_GameControllerButton> ways = std::fabs(dx) > std::fabs(dy)
                                                             ? std::vector{across, along}
                                                             : std::vector{along, across};
            for (auto way : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                             SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
                if (way != across && way != along) ways.push_back(way);
            // Tried ways are kept for each selected button separately, with the empty name
            // standing for no selection. A way that led nowhere from one button may still be the
            // right one from another.
            auto& triedHere = tried[chosen ? chosen->funcRef : ""];
            // Stays the preferred way if all four were tried from this button, so the loop still
            // presses something until its limit.
            SDL_GameControllerButton way = ways.front();
            for (auto candidate : ways)
                if (!triedHere.count(candidate)) {
                    way = candidate;
                    break;
                }
            triedHere.insert(way);
            press(way);
        }
        FAIL() << "the cursor never reached " << funcRef;
    }
    // The wait after A covers the change of screen. Buttons that only alter a setting leave the
    // screen standing, and their callers pass a shorter one.
    void choose(const std::string& funcRef, int64_t settleMs = 1500) {
        selectButton(funcRef);
        press(SDL_CONTROLLER_BUTTON_A);
        play(settleMs);
    }
    void look(const std::string& name) { EXPECT_TRUE(runtime.renderToPNG(framePath("controller", name))); }

    std::unique_ptr<VirtualController> pad;
};

TEST_F(ControllerPlayTest, FromTheTitleThroughWorldAndLevelSelectToLevelOnesWin) {
    // A returning player: the first level was opened before, so "play" leads to world select.
    SaveKeyScheme::markLevel(SaveKeyScheme::MAIN_PACK_KEY, 0, 0, SaveKeyScheme::STARTED);
    ASSERT_NE(shown<menus::Start>(), nullptr);
    EXPECT_EQ(PuffetCore::defaultInputMode, "controller");
    look("1_title");
    choose("play");
    ASSERT_NE(shown<menus::WorldAndLevel>(), nullptr);
    look("2_world_select");
    choose("world0", 800);
    look("3_level_select");
    choose("level0", 2500);
    auto* intro = shown<cutscenes::Intro>();
    ASSERT_NE(intro, nullptr) << "world 1's first level opens with the intro";
    // Five presses, each with time for its picture to come in, bring the intro to its controls
    // picture. The sixth press, below, is the one that opens the level.
    for (int frame = 2; frame <= 6; ++frame) {
        press(SDL_CONTROLLER_BUTTON_A);
        play(1500);
    }
    look("4_intro_controls");
    EXPECT_NE(intro->numChildren(), 0);
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_NE(game->stage(), nullptr) << "the intro's last step opens level 1";
    play(4000);
    ASSERT_NE(panel<overlays::Pause>(), nullptr);
    look("5_level_1");

    // The recorded solution of level 1, on the D-pad.
    const std::map<int, SDL_GameControllerButton> dpad = {{37, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                                                          {38, SDL_CONTROLLER_BUTTON_DPAD_UP},
                                                          {39, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
                                                          {40, SDL_CONTROLLER_BUTTON_DPAD_DOWN}};
    const auto moves = recordedMoves("world1_level01");
    // Each wait belongs before its own move. The button is held for play(1) only, because press
    // would add 100 ms to every move and the later ones would drift away from the recorded times.
    for (const auto& [key, wait] : moves) {
        const SDL_GameControllerButton button = dpad.at(key);
        play(wait);
        pad->button(button, true);
        play(1);
        pad->button(button, false);
    }
    play(5500);
    auto* end = panel<overlays::LevelEnd>();
    ASSERT_NE(end, nullptr) << "level 1 is won";
    look("6_level_end");
    // The panel must count one move for each recorded key, which shows that no D-pad press was
    // lost or taken twice.
    EXPECT_NE(end->tf_stats->text.find("Moves: " + std::to_string(moves.size())), std::string::npos)
        << end->tf_stats->text;
    choose("next", 4500);
    // Levels count from 0, so 1 is the second level, and the completed one below is 0.
    EXPECT_EQ(game->currentLevel(), 1);
    EXPECT_TRUE(SaveKeyScheme::isComplete("quendlefinal", 0, 0));
}

TEST_F(ControllerPlayTest, ShouldersTriggersAndTheTopButtonTurnTheWorldAndStartPausesAndGoesBack) {
    game->loadLevel(Config::games.front(), 0, 0);
    play(4000);
    auto* pause = panel<overlays::Pause>();
    ASSERT_NE(pause, nullptr);
    // One control and the letter expected in PuffetStage::lastKey afterwards. The rows build on
    // each other: each turn starts from the direction the row before it left.
    struct Turn {
        const char* control;
        std::function<void()> act;
        int gravity; // after it, from S
    };
    // Both helpers return a closure to be run later in the loop. The button or axis is captured by
    // value, since the helper's parameter is gone by then.
    const auto button = [this](SDL_GameControllerButton b) { return [this, b] { press(b); }; };
    const auto trigger = [this](SDL_GameControllerAxis a) {
        return [this, a] {
            // The trigger is pulled fully and let go again, so the next row starts with the axis
            // at rest.
            pad->trigger(a, 1);
            play(50);
            pad->trigger(a, 0);
            play(50);
        };
    };
    // The letters follow the turns: left from S gives A and right brings S back, right from S
    // gives D and left brings S back. The top button makes a half turn, from S to W.
    const Turn turns[] = {
        {"left shoulder", button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), 'A'},
        {"right shoulder", button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), 'S'},
        {"right trigger", trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 'D'},
        {"left trigger", trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 'S'},
        {"top face button", button(SDL_CONTROLLER_BUTTON_Y), 'W'},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.control);
        turn.act();
        play(1500); // the turn and the fall after it
        EXPECT_EQ(PuffetStage::lastKey, turn.gravity);
    }
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(pause->pauseScreenShown);
    EXPECT_TRUE(game->stage()->paused);
    look("pause_screen");
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(pause->pauseScreenShown);
    EXPECT_FALSE(game->stage()->paused);

    // The pause screen worked by the cursor: a volume, then the way back to level select.
    press(SDL_CONTROLLER_BUTTON_START);
    // The pause screen gets a moment to come up before the cursor looks for a button on it.
    play(200);
    choose("setMusic2", 200);
    EXPECT_EQ(zarn::media::Audio::musicVol_user, 0.25);
    choose("back");
    EXPECT_NE(shown<menus::WorldAndLevel>(), nullptr);
    // The same button that opened the pause screen in the level now acts as a way back, because a
    // menu is shown instead of a stage.
    press(SDL_CONTROLLER_BUTTON_START);
    play(1500);
    EXPECT_NE(shown<menus::Start>(), nullptr) << "Start goes back from level select";
}

TEST_F(ControllerPlayTest, TheOptionsAreWorkedByTheCursorAndStartLeadsBack) {
    choose("settings");
    auto* options = shown<menus::Options>();
    ASSERT_NE(options, nullptr);
    look("options");
    // The options screen stays open after a setting is chosen, so the next one can be picked
    // without opening it again.
    choose("setturnSpeed4", 200);
    EXPECT_EQ(Config::rotationSpeed, 0) << "instant turns";
    choose("setscreenShake1", 200);
    EXPECT_FALSE(Config::screenShake);
    press(SDL_CONTROLLER_BUTTON_START);
    play(1500);
    EXPECT_NE(shown<menus::Start>(), nullptr);
    choose("credits");
    press(SDL_CONTROLLER_BUTTON_START);
    play(1500);
    EXPECT_NE(shown<menus::Start>(), nullptr);
    // These settings are statics that outlive the test, so turning over time and screen shake are
    // switched on again for the tests that follow.
    Config::rotationSpeed = 0.4;
    Config::screenShake = true;
}

} // namespace
