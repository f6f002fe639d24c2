/*
 * Plays levels by swipes, taps and device tilt, and checks the character's movement, the gravity
 * key and the buttons on show. The helpers turn stage points and angles into SDL events and push
 * them onto SDL's queue, where they wait until play() runs the game on. The desktop test injects
 * mouse and key input through the runtime instead. Whether the game acts as a phone or a desktop
 * depends on static settings, which are chosen around the start of the game and restored at the
 * end.
 */
#include "puffet/Config.h"
#include "puffet/Tracking.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/menus/Start.h"
#include "puffet/overlays/LevelStart.h"
#include "puffet/overlays/Pause.h"
#include "puffet/players/Player.h"
#include "puffet/sprites/PlayerSprite.h"
#include "support/HeadlessGame.h"

#include <cmath>
#include <numbers>

// Touch play and tilt play of the real game, through SDL's own finger and sensor events.
namespace {

using namespace puffet;

class TouchAndTiltPlayTest : public HeadlessGame {
protected:
    void TearDown() override {
        HeadlessGame::TearDown();
        Config::accelerometerIsSupported = false;
        Config::accelerometerIsSelected = true;
    }
    // A phone: tilt control when `tilt`, else the on-screen turn buttons.
    void startOnAPhone(bool tilt) {
        // Support is switched on before the game starts and the choice of control is made after,
        // so the test's choice overrides anything start() sets.
        Config::accelerometerIsSupported = true;
        game->start();
        Config::accelerometerIsSelected = tilt;
        play(200);
    }
    // An ASSERT in here leaves only this helper, so tests wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    void startLevelOne() {
        game->loadLevel(Config::games.front(), 0, 0);
        play(4000);
        ASSERT_NE(panel<overlays::Pause>(), nullptr);
    }
    // A finger at stage point (x, y).
    void finger(Uint32 type, double x, double y, SDL_FingerID id = 1) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window, so stage units are divided by the
        // stage size: x = 640 on a stage 1280 wide becomes 0.5.
        event.tfinger.x = float(x / runtime.stageWidth());
        event.tfinger.y = float(y / runtime.stageHeight());
        SDL_PushEvent(&event);
    }
    void swipe(double fromX, double fromY, double dx, double dy) {
        finger(SDL_FINGERDOWN, fromX, fromY);
        play(20);
        // The motion covers half the way and the release the rest. A swipe of 200 to the right
        // from 640 goes down at 640, moves to 740 and lifts at 840, the last two handled in the
        // same stretch of play.
        finger(SDL_FINGERMOTION, fromX + dx / 2, fromY + dy / 2);
        finger(SDL_FINGERUP, fromX + dx, fromY + dy);
        play(20);
    }
    void tap(const platform::Point& at) {
        finger(SDL_FINGERDOWN, at.x, at.y);
        play(20);
        finger(SDL_FINGERUP, at.x, at.y);
        play(20);
    }
    void tapButton(const std::string& funcRef) {
        auto* screen = keyedScreen();
        ASSERT_NE(screen, nullptr);
        const auto button = findButton(*screen, funcRef);
        ASSERT_NE(button, nullptr) << funcRef;
        tap(centreOf(*button));
    }
    // The device held at `degrees` from upright, as SDL's accelerometer reads it (60: its left side low).
    static void tilt(double degrees) {
        // Upright (0) gives 90 degrees here and puts all of gravity on y. At 60 the angle is 30,
        // so x gets 0.87 g and y 0.5 g; past 90, as with 100, y turns negative.
        const double radians = (90 - degrees) * std::numbers::pi / 180;
        SDL_Event event{};
        event.type = SDL_SENSORUPDATE;
        event.sensor.data[0] = float(std::cos(radians) * SDL_STANDARD_GRAVITY);
        event.sensor.data[1] = float(std::sin(radians) * SDL_STANDARD_GRAVITY);
        SDL_PushEvent(&event);
    }
    platform::Point playerAt() const {
        const auto& body = *game->stage()->cameraTarget;
        return {body.x(), body.y()};
    }
    void look(const std::string& name) { EXPECT_TRUE(runtime.renderToPNG(framePath("touch", name))); }
};

TEST_F(TouchAndTiltPlayTest, ASwipeEachWaySlidesTheCharacter) {
    startOnAPhone(false);
    ASSERT_NO_FATAL_FAILURE(startLevelOne());
    look("level_1");
    // Level 1's first moves, swiped, with a fall back down from the ceiling between them.
    struct Swipe {
        const char* way;
        double dx, dy;
    };
    // The downward swipe also drifts 20 sideways, to show that the longer axis decides the
    // direction.
    const Swipe swipes[] = {{"right", 200, 0}, {"up", 0, -200}, {"down", 20, 200}, {"left", -200, 0}};
    for (const Swipe& s : swipes) {
        SCOPED_TRACE(s.way);
        const platform::Point before = playerAt();
        swipe(640, 360, s.dx, s.dy);
        play(2000);
        const platform::Point after = playerAt();
        const double movedX = after.x - before.x, movedY = after.y - before.y;
        // Compares signs only. A sideways part of up to 100 counts as none, so the swipe (20, 200)
        // expects no change in x at all and a growing y.
        EXPECT_EQ(movedX > 0 ? 1 : movedX < 0 ? -1 : 0, s.dx > 100 ? 1 : s.dx < -100 ? -1 : 0);
        EXPECT_EQ(movedY > 0 ? 1 : movedY < 0 ? -1 : 0, s.dy > 0 ? 1 : s.dy < 0 ? -1 : 0);
        EXPECT_FALSE(PuffetKeyController::keyIsDown(platform::Keyboard::UP)) << "each swipe lets its arrow go";
    }
    // A finger still counted here would mean that one of the releases was missed.
    EXPECT_EQ(TouchInput::touches, 0);
}

TEST_F(TouchAndTiltPlayTest, TapsWorkButtonsThePauseButtonPausesAndTheFourTurnButtonsTurn) {
    startOnAPhone(false);
    play(8000);
    tapButton("play");
    play(1500);
    EXPECT_NE(game->menu, nullptr);
    // The menu must exist and be of another type; a missing menu would pass this cast check too,
    // hence the check before it.
    EXPECT_EQ(dynamic_cast<menus::Start*>(game->menu.get()), nullptr) << "a tap on play leaves the title";

    ASSERT_NO_FATAL_FAILURE(startLevelOne());
    auto* pause = panel<overlays::Pause>();
    ASSERT_TRUE(pause->pauseButtonContainer->visible);
    look("turn_buttons");
    tapButton("pause");
    EXPECT_TRUE(pause->pauseScreenShown);
    EXPECT_TRUE(game->stage()->paused);
    EXPECT_FALSE(pause->rotateLeft->visible) << "the turn buttons give way to the pause screen";
    look("paused");
    // The same button closes the pause screen again, so the turns below run in a live level.
    tapButton("pause");
    EXPECT_FALSE(pause->pauseScreenShown);
    EXPECT_FALSE(game->stage()->paused);

    // Each tap turns relative to the gravity in force.
    struct Turn {
        const char* button;
        bool rightHand;
        int gravity;
    };
    // The order matters, as each row starts from the gravity the previous one left: S turns left
    // to A, right back to S, then half a turn to W and half a turn to S.
    const Turn turns[] = {{"rotate_left", false, 'A'},
                          {"rotate_right", false, 'S'},
                          {"rotate_180", false, 'W'},
                          {"rotate_180", true, 'S'}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.button);
        // The half-turn buttons come from the panel's own fields, one for each hand, because the
        // name "rotate_180" stands for both in this table.
        auto button = std::string(turn.button) == "rotate_180"
                          ? (turn.rightHand ? pause->rotateRight180 : pause->rotateLeft180)
                          : findButton(*pause, turn.button);
        tap(centreOf(*button));
        play(1500);
        EXPECT_EQ(PuffetStage::lastKey, turn.gravity);
    }
}

TEST_F(TouchAndTiltPlayTest, OnADesktopThePauseAndTurnButtonsComeWithTheMouse) {
    game->start();
    play(200);
    ASSERT_NO_FATAL_FAILURE(startLevelOne());
    auto* pause = panel<overlays::Pause>();
    EXPECT_FALSE(pause->pauseButtonContainer->visible) << "played with keys so far";
    EXPECT_FALSE(pause->rotateLeft->visible);
    // A click in the middle of the stage, not on a button: mouse use alone brings the buttons out.
    runtime.injectPointer({platform::PointerInput::Kind::LeftDown, 640, 360});
    runtime.injectPointer({platform::PointerInput::Kind::LeftUp, 640, 360});
    play(20);
    EXPECT_TRUE(pause->pauseButtonContainer->visible);
    EXPECT_TRUE(pause->rotateLeft->visible);
    // The eggs end 3.25 * 32 = 104 units short of the stage's right edge.
    EXPECT_DOUBLE_EQ(pause->hasEgg1->x + pause->hasEgg1->width(), runtime.stageWidth() - 3.25 * 32)
        << "the eggs make room for the pause button";
    look("desktop_mouse");
    runtime.injectKeyDown(platform::Keyboard::LEFT);
    runtime.injectKeyUp(platform::Keyboard::LEFT);
    play(20);
    EXPECT_FALSE(pause->pauseButtonContainer->visible) << "keys again";
}

TEST_F(TouchAndTiltPlayTest, HoldingATiltTurnsTheWorldOnceAndThePromptAndBackgroundFollowTheAngle) {
    startOnAPhone(true);
    game->loadLevel(Config::games.front(), 0, 0);
    // Sent before the card appears, so the device is already tilted when the level would start.
    tilt(30);
    play(3500);
    auto* card = panel<overlays::LevelStart>();
    ASSERT_NE(card, nullptr) << "the card waits for the device to be upright";
    EXPECT_NEAR(card->startBtnContainer->rotation, 30, 0.01);
    EXPECT_EQ(card->startInstructions->parent, card);
    look("tilt_prompt");
    tilt(45);
    play(150);
    EXPECT_NEAR(card->startBtnContainer->rotation, 45, 0.01) << "the arrow turns with the device";
    // Four degrees is near enough to upright to start the level, where 30 and 45 were not.
    tilt(4);
    play(150);
    ASSERT_NE(panel<overlays::Pause>(), nullptr) << "upright starts the level";

    // Tilted so that "down" points left, held: nothing until more than half a second has passed, then
    // one turn.
    const int turnsBefore = Tracking::turnsThisLevel;
    // Five rounds of 100 ms make 500 ms, just short of "more than half a second", so gravity must
    // still be S. The reading is sent again each round, as a held device would.
    for (int ms = 0; ms <= 400; ms += 100) {
        tilt(60);
        play(100);
    }
    EXPECT_EQ(PuffetStage::lastKey, 'S');
    // Another 1500 ms in the same position: long enough for the turn, and for a wrongly repeated
    // one to show in the count.
    for (int ms = 0; ms < 1500; ms += 100) {
        tilt(60);
        play(100);
    }
    EXPECT_EQ(PuffetStage::lastKey, 'A');
    EXPECT_EQ(PuffetKeyController::currentGravity, 'A');
    EXPECT_EQ(Tracking::turnsThisLevel, turnsBefore + 1) << "held on, it turns once";

    // The background rests at A's angle and leans a third of the way to the device's.
    ASSERT_NE(Assets::background_container, nullptr);
    tilt(100); // 10 degrees past A's resting angle
    play(50);
    // A rests at 90, and the device is 10 further on, so the background leans by 10 / 3 to about
    // 93.33.
    EXPECT_NEAR(Assets::background_container->rotation, 90 - (90 - 100) / 3.0, 0.01);
    look("tilt_lean");

    // A finger down under tilt control makes the resting character crouch.
    play(1500);
    // The release below must carry the same finger id, 7, to end this touch.
    finger(SDL_FINGERDOWN, 300, 300, 7);
    play(50);
    const auto* player = dynamic_cast<players::Player*>(game->stage()->cameraTarget.get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->playerSprite()->action(), "crouch");
    finger(SDL_FINGERUP, 300, 300, 7);
    play(50);
    EXPECT_NE(player->playerSprite()->action(), "crouch");
}

} // namespace
