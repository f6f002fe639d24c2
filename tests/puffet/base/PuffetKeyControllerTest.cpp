/*
 * Drives the static key controller with raw key codes and checks what comes out: the code a key
 * becomes under the current gravity, the table of keys held down, the broadcasts, and the calls
 * made on the host. The fixture plugs in a fake host that lists its calls and records each press
 * and release broadcast in one list. Controller, Config and event listeners are static state
 * shared between tests, so the fixture sets them up before a test and clears up after it. The tap
 * tests add a runtime whose frame clock is stepped by hand, because a tap is released by a timer.
 */
#include "puffet/base/PuffetKeyController.h"

#include "platform/Keyboard.h"
#include "platform/Runtime.h"
#include "puffet/Config.h"
#include "puffet/base/FakeKeyRoutingHost.h"
#include "zarn2D/events/EventManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using puffet::Config;
using puffet::PuffetKeyController;
using zarn::BroadcastEvent;
using zarn::EventHandler;
using zarn::EventManager;

namespace {

// The four letter codes serve both as turn keys and as the values of currentGravity, so a turn's
// result can be compared with the gravity directly.
constexpr int W = 87, A = 65, S = 83, D = 68, UP = 38, DOWN = 40, LEFT = 37, RIGHT = 39;
constexpr int ESCAPE = 27, ENTER = 13, CONTROL = 17, B = 66, F2 = 113, F4 = 115;

class PuffetKeyControllerTest : public testing::Test {
protected:
    // The controller and Config keep their values from one test to the next, so each switch that
    // the tests rely on gets a known value here. Old listeners go first, otherwise handlers bound
    // to an earlier fixture would still be called.
    void SetUp() override {
        EventManager::clear();
        PuffetKeyController::reset();
        PuffetKeyController::currentGravity = 0;
        PuffetKeyController::core = &core;
        Config::accelerometerIsSupported = false;
        // Selected but not supported leaves tilt control off; a test turns it on by setting
        // accelerometerIsSupported alone.
        Config::accelerometerIsSelected = true;
        Config::noRotation = false;
        Config::cheatsEnabled = false;
        Config::demoMode = false;
        Config::debugMode = false;
        // Both event types go into the same list, so a test can check the order of presses against
        // releases as well as their codes. An entry reads like "keyPress 37".
        for (const char* type : {"keyPress", "keyRelease"})
            EventManager::listen(nullptr, type, EventHandler::named(this, type, [this](BroadcastEvent& e) {
                                     heard.push_back(e.type + " " + std::to_string(e.keyCode));
                                 }));
    }
    // The core pointer has to be dropped because the fake host is a member of the fixture and dies
    // with it, while the controller's static pointer lives on.
    void TearDown() override {
        PuffetKeyController::core = nullptr;
        PuffetKeyController::reset();
        PuffetKeyController::currentGravity = 0;
        Config::cheatsEnabled = false;
        Config::demoMode = false;
        Config::debugMode = false;
        EventManager::clear();
    }

    // The release is worked out after the press has taken effect, so if the press turned the
    // gravity, the release is handled under the new gravity.
    static void press(int key) {
        PuffetKeyController::_keyDown(key);
        PuffetKeyController::_keyUp(key);
    }
    static bool down(int key) { return PuffetKeyController::keyIsDown(key); }

    // Tests set its flags (menu, stage, paused, playingIn) to choose the situation the controller
    // sees, and read its calls list to learn which actions were asked for and in what order.
    FakeKeyRoutingHost core;
    std::vector<std::string> heard;
};

// A relative turn is (current + pressed) mod 4 quarter turns, counting S 0, A 1, W 2, D 3.
TEST_F(PuffetKeyControllerTest, TurnKeysTurnRelativeToTheCurrentGravity) {
    struct Row {
        int current;
        int results[4]; // for W, A, S, D pressed
    };
    // Gravity D with A pressed, for example, is 3 + 1 = 4, which is 0 mod 4 and gives S. The last
    // two rows hold values that are not directions.
    const Row table[] = {
        {S, {W, A, S, D}}, {A, {D, W, A, S}}, {W, {S, D, W, A}},
        {D, {A, S, D, W}}, {0, {W, A, S, D}}, {UP, {W, A, S, D}}, // no direction: the pressed key, as it is
    };
    const int pressed[4] = {W, A, S, D};
    for (const Row& row : table)
        for (int i = 0; i < 4; ++i) {
            // Set again for each key, since a turn stores its result in currentGravity and the
            // next key would otherwise start from the turned value.
            PuffetKeyController::currentGravity = row.current;
            EXPECT_EQ(PuffetKeyController::transformKey(pressed[i], true), row.results[i])
                << "gravity " << row.current << ", pressed " << pressed[i];
            EXPECT_EQ(PuffetKeyController::currentGravity, row.results[i]);
        }
}

TEST_F(PuffetKeyControllerTest, FourPressesOfATurnKeyGoRoundTheCompass) {
    PuffetKeyController::currentGravity = S;
    std::vector<int> gravities;
    for (int i = 0; i < 4; ++i) {
        press(A);
        gravities.push_back(PuffetKeyController::currentGravity);
    }
    EXPECT_EQ(gravities, (std::vector<int>{A, W, D, S}));
    // The releases arrive as 65 each time, but only the first press marked entry 65. The other
    // three marked 87, 68 and 83, the gravities they led to, so no release is broadcast for them.
    EXPECT_EQ(heard, (std::vector<std::string>{"keyPress 65", "keyRelease 65", "keyPress 87", "keyPress 68",
                                               "keyPress 83"}));
}

TEST_F(PuffetKeyControllerTest, ArrowsAreRemappedIntoTheLevelsTermsByGravity) {
    struct Row {
        int gravity;
        int results[4]; // for Up, Down, Left, Right pressed
    };
    // Gravity A moves each arrow a quarter turn clockwise (Up becomes Right, Right becomes Down),
    // D a quarter turn the other way, and W swaps opposites. Gravity 0 leaves the arrows as they
    // are.
    const Row table[] = {
        {S, {UP, DOWN, LEFT, RIGHT}}, {W, {DOWN, UP, RIGHT, LEFT}}, {A, {RIGHT, LEFT, UP, DOWN}},
        {D, {LEFT, RIGHT, DOWN, UP}}, {0, {UP, DOWN, LEFT, RIGHT}},
    };
    const int pressed[4] = {UP, DOWN, LEFT, RIGHT};
    for (const Row& row : table)
        for (int i = 0; i < 4; ++i) {
            PuffetKeyController::currentGravity = row.gravity;
            EXPECT_EQ(PuffetKeyController::transformKey(pressed[i]), row.results[i])
                << "gravity " << row.gravity << ", pressed " << pressed[i];
            EXPECT_EQ(PuffetKeyController::transformKey(pressed[i], true), row.results[i]);
            EXPECT_EQ(PuffetKeyController::currentGravity, row.gravity) << "an arrow never turns";
        }
}

TEST_F(PuffetKeyControllerTest, TiltControlLeavesKeysAloneUnlessRotationIsOff) {
    // With the selection made in SetUp this switches tilt control on. D then comes back as D and
    // the gravity stays A, so the key neither turns nor is remapped.
    Config::accelerometerIsSupported = true;
    PuffetKeyController::currentGravity = A;
    EXPECT_EQ(PuffetKeyController::transformKey(UP), UP);
    EXPECT_EQ(PuffetKeyController::transformKey(D, true), D);
    EXPECT_EQ(PuffetKeyController::currentGravity, A);

    Config::noRotation = true; // turns stay relative, arrows are not remapped
    EXPECT_EQ(PuffetKeyController::transformKey(UP), UP);
    // From A the turn is 1 + 3 = 4, which is 0 mod 4, so the result is S.
    EXPECT_EQ(PuffetKeyController::transformKey(D, true), S);
    EXPECT_EQ(PuffetKeyController::currentGravity, S);

    Config::accelerometerIsSelected = false; // on-screen buttons chosen: no tilt control
    EXPECT_FALSE(Config::accelerometerActive());
}

TEST_F(PuffetKeyControllerTest, MenusAndPausedLevelsTakeKeysUnchanged) {
    PuffetKeyController::currentGravity = A;
    core.menu = true;
    EXPECT_EQ(PuffetKeyController::transformKey(UP), UP);
    EXPECT_EQ(PuffetKeyController::transformKey(D, true), D);
    core.menu = false;
    // Under gravity A a pressed W would normally give 1 + 2 = 3, which is D. While paused it stays
    // W, and the gravity is not touched.
    core.stage = core.paused = true;
    EXPECT_EQ(PuffetKeyController::transformKey(UP), UP);
    EXPECT_EQ(PuffetKeyController::transformKey(W, true), W);
    EXPECT_EQ(PuffetKeyController::currentGravity, A);
}

TEST_F(PuffetKeyControllerTest, AHeldKeyBroadcastsOncePerPress) {
    PuffetKeyController::currentGravity = S;
    // The first call marks the key, and the two repeats find it marked and broadcast nothing. Only
    // after the release clears the mark does the next press count as new.
    for (int repeat = 0; repeat < 3; ++repeat)
        PuffetKeyController::_keyDown(LEFT);
    EXPECT_TRUE(down(LEFT));
    PuffetKeyController::_keyUp(LEFT);
    PuffetKeyController::_keyDown(LEFT);
    EXPECT_EQ(heard, (std::vector<std::string>{"keyPress 37", "keyRelease 37", "keyPress 37"}));
}

TEST_F(PuffetKeyControllerTest, KeyCodesOutsideTheTableChangeNothing) {
    for (int code : {300, 301, 100000, -1, platform::Keyboard::BACK}) {
        PuffetKeyController::_keyDown(code);
        PuffetKeyController::_keyUp(code);
        // Even when told to mark the code as down, the call reports false, because there is no
        // entry to hold it.
        EXPECT_FALSE(PuffetKeyController::keyIsDown(code, true));
        PuffetKeyController::tap(code);
        PuffetKeyController::silentTap(code);
    }
    PuffetKeyController::core = nullptr;
    PuffetKeyController::_keyDown(300);
    EXPECT_TRUE(heard.empty());
    // Comparing with a value-initialised table shows that no stray entry was written by any of the
    // calls above.
    EXPECT_EQ(PuffetKeyController::keys, decltype(PuffetKeyController::keys){});
}

TEST_F(PuffetKeyControllerTest, KeysDuringAPlayInAreIgnoredButReleasesStillCount) {
    PuffetKeyController::currentGravity = S;
    // The two-argument form marks the key without a broadcast. Right must be down before the
    // play-in starts, or its release would have nothing to let go of.
    PuffetKeyController::keyIsDown(RIGHT, true);
    core.stage = core.playingIn = true;
    PuffetKeyController::_keyDown(LEFT);
    PuffetKeyController::_keyDown(A);
    PuffetKeyController::_keyUp(RIGHT);
    EXPECT_EQ(heard, (std::vector<std::string>{"keyRelease 39"}));
    EXPECT_EQ(PuffetKeyController::currentGravity, S);
    EXPECT_FALSE(down(LEFT));
}

TEST_F(PuffetKeyControllerTest, ReleasesFollowTheGravityOfTheirMoment) {
    PuffetKeyController::currentGravity = S;
    PuffetKeyController::_keyDown(UP); // marks Up
    PuffetKeyController::currentGravity = W;
    // Down was never marked, so this release clears nothing and is not broadcast; the list below
    // holds the press alone.
    PuffetKeyController::_keyUp(UP); // released as Down under the new gravity
    EXPECT_TRUE(down(UP)) << "the entry marked at the press stays down";
    EXPECT_EQ(heard, (std::vector<std::string>{"keyPress 38"}));

    PuffetKeyController::reset();
    PuffetKeyController::currentGravity = S;
    PuffetKeyController::_keyDown(A); // a relative turn marks A, the new gravity
    // The gravity is A by now, so Up is pressed and released as Right. A is let go although its
    // own key was never released.
    PuffetKeyController::_keyDown(UP);
    PuffetKeyController::_keyUp(UP); // any release but Escape's also lets go of the gravity key
    EXPECT_FALSE(down(A));
}

TEST_F(PuffetKeyControllerTest, EscapeIsNeverRemappedAndKeepsTheGravityKeyDown) {
    // Were it remapped like an ordinary arrow, Left under gravity W would be heard as Right, 39.
    Config::gameKey_ESCAPE = LEFT; // bound to an arrow, Escape still passes as it is
    PuffetKeyController::currentGravity = W;
    PuffetKeyController::keyIsDown(W, true);
    press(LEFT);
    // TearDown does not restore this binding, so the test must do it or later tests would run with
    // Escape on Left.
    Config::gameKey_ESCAPE = ESCAPE;
    EXPECT_EQ(heard, (std::vector<std::string>{"keyPress 37", "keyRelease 37"}));
    EXPECT_TRUE(down(W));
    EXPECT_EQ(core.calls, (std::vector<std::string>{"escapeKey"}));
}

TEST_F(PuffetKeyControllerTest, WithoutACoreTurnKeysSetTheGravityAsTheyAre) {
    PuffetKeyController::core = nullptr;
    PuffetKeyController::currentGravity = A;
    // A relative turn from A would be 1 + 3 = 0 mod 4, giving S; here the gravity becomes D
    // itself.
    PuffetKeyController::_keyDown(D);
    EXPECT_EQ(PuffetKeyController::currentGravity, D);
    EXPECT_TRUE(down(D));
    PuffetKeyController::_keyDown(ESCAPE); // no hot keys without a core
    EXPECT_EQ(heard, (std::vector<std::string>{"keyPress 68", "keyPress 27"}));
}

TEST_F(PuffetKeyControllerTest, HotKeysRunInTheirOrderOnEveryKeyDown) {
    Config::cheatsEnabled = true;
    Config::demoMode = true;
    core.stage = true;
    core.cameraScale = 3;
    // Marking keys this way runs no hot key. The single Enter press that follows runs the actions
    // of all the marked keys at once, in the controller's order and not in the order of this list.
    for (int key : {F2, CONTROL, B, F4, 73, 79, 90, 77, 78, 80, 75, 76, ESCAPE})
        PuffetKeyController::keyIsDown(key, true);
    PuffetKeyController::_keyDown(ENTER);
    // Both zoom calls start from the scale of 3: half of it is 1.5 and double is 6.
    EXPECT_EQ(core.calls, (std::vector<std::string>{
                              "showMenu start", "debugMode", "showMenu start", "showPrevLevel",
                              "showNextLevel", "loadState", "cameraScale 1.500000 in 0.400000",
                              "cameraScale 6.000000 in 0.400000", "allowDoor", "playCurrentWorldMusic",
                              "playCurrentWorldMusic_enemies", "escapeKey", "enterKey"}));
    EXPECT_TRUE(Config::debugMode);
    EXPECT_FALSE(Config::demoMode) << "F4 toggles demo mode";
}

TEST_F(PuffetKeyControllerTest, CheatsNeedTheSwitchAndStageCheatsAStage) {
    core.cameraScale = 1;
    // These keys are never released, so they stay marked for all three Enter presses. What changes
    // between the rounds is the cheat switch first, then the stage.
    for (int key : {F2, F4, 73, 79, 90, 77, 80, 75})
        PuffetKeyController::keyIsDown(key, true);
    PuffetKeyController::_keyDown(ENTER);
    EXPECT_EQ(core.calls, (std::vector<std::string>{"enterKey"}));

    core.calls.clear();
    Config::cheatsEnabled = true;
    PuffetKeyController::_keyDown(ENTER);
    // Without a stage there is no loadState, cameraScale or allowDoor call; those appear in the
    // next round.
    EXPECT_EQ(core.calls, (std::vector<std::string>{"showMenu start", "showPrevLevel", "showNextLevel",
                                                    "playCurrentWorldMusic", "enterKey"}));

    core.calls.clear();
    core.stage = true;
    EXPECT_TRUE(Config::demoMode) << "F4 toggled it on";
    Config::demoMode = false;
    // Lets go of the menu and level-change keys without a broadcast, so that the stage cheats can
    // be seen without them.
    PuffetKeyController::keyIsDown(73, false);
    PuffetKeyController::keyIsDown(79, false);
    PuffetKeyController::keyIsDown(F4, false);
    PuffetKeyController::_keyDown(ENTER);
    // Half of the scale 1 would be 0.5, and the request is held at 1.
    EXPECT_EQ(core.calls, (std::vector<std::string>{"loadState", "cameraScale 1.000000 in 0.400000",
                                                    "allowDoor", "playCurrentWorldMusic", "enterKey"}))
        << "zooming out never goes below 1";
}

// A menu marks every key up on each "keyPress" it hears; the key is marked down after the broadcast,
// so Escape held in a menu still reaches the controller, once per auto-repeat.
TEST_F(PuffetKeyControllerTest, EscapeHeldInAMenuCallsTheControllerOncePerRepeat) {
    core.menu = true;
    EventManager::listen(nullptr, "keyPress", EventHandler::named(this, "menu", [](BroadcastEvent&) {
                             PuffetKeyController::reset();
                         }));
    for (int repeat = 0; repeat < 3; ++repeat)
        PuffetKeyController::_keyDown(ESCAPE);
    EXPECT_EQ(core.calls, (std::vector<std::string>{"escapeKey", "escapeKey", "escapeKey"}));
    // The reset happens inside the first broadcast, before 27 is marked, so the mark survives it.
    // Repeats two and three find the key down and broadcast nothing, yet each still reaches
    // escapeKey.
    EXPECT_EQ(heard, (std::vector<std::string>{"keyPress 27"}));
}

class KeyTapTest : public PuffetKeyControllerTest {
protected:
    platform::Runtime runtime;

    // Runs every step that ends at or before `ms` on the frame clock.
    void stepTo(int64_t ms) {
        while ((runtime.clock.steps + 1) * 1000 / platform::FrameClock::STEPS_PER_SECOND <= ms)
            runtime.step();
    }
};

TEST_F(KeyTapTest, ATapIsReleasedOnTheFrameClock) {
    PuffetKeyController::keyIsDown(DOWN, true);
    PuffetKeyController::tap(DOWN); // broadcasts again although the key is down
    PuffetKeyController::tap(S, 500);
    EXPECT_EQ(heard, (std::vector<std::string>{"keyPress 40", "keyPress 83"}));
    // Checking at 49 and at 50 pins the default hold to 50 ms. Each tap has its own release, so S
    // stays down until its 500 ms are over.
    stepTo(49);
    EXPECT_TRUE(down(DOWN));
    stepTo(50);
    EXPECT_FALSE(down(DOWN));
    EXPECT_TRUE(down(S));
    stepTo(499);
    EXPECT_TRUE(down(S));
    stepTo(500);
    EXPECT_FALSE(down(S));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"keyPress 40", "keyPress 83", "keyRelease 40", "keyRelease 83"}));
}

TEST_F(KeyTapTest, ASilentTapHoldsTheRemappedKeyThenLetsEveryKeyGo) {
    PuffetKeyController::currentGravity = A;
    PuffetKeyController::keyIsDown(W, true);
    PuffetKeyController::silentTap(UP); // Up under gravity A is Right in the level
    EXPECT_TRUE(down(RIGHT));
    EXPECT_FALSE(down(UP));
    stepTo(50);
    EXPECT_FALSE(down(RIGHT));
    // W was marked separately and not by the tap, yet the tap's end clears it too.
    EXPECT_FALSE(down(W));
    EXPECT_TRUE(heard.empty());
}

TEST_F(KeyTapTest, TapsOfCodesOutsideTheTableScheduleNothing) {
    // Left acts as a witness: the end of a scheduled silent tap would let it go along with every
    // other key.
    PuffetKeyController::keyIsDown(LEFT, true);
    for (int code : {300, -1}) {
        PuffetKeyController::tap(code);
        PuffetKeyController::silentTap(code);
    }
    EXPECT_EQ(runtime.timers.size(), 0u);
    stepTo(100);
    EXPECT_TRUE(down(LEFT));
    EXPECT_TRUE(heard.empty());
}

TEST_F(KeyTapTest, PendingReleasesAreNeverCancelled) {
    PuffetKeyController::tap(LEFT);
    stepTo(30);
    // Clears the mark but not the timer. The tap made at 0 still ends at 50, which is 20 ms into
    // the new press, and releases a key that is being held.
    PuffetKeyController::reset();
    PuffetKeyController::_keyDown(LEFT); // pressed again before the first tap's release
    stepTo(50);
    EXPECT_FALSE(down(LEFT));
    EXPECT_EQ(heard, (std::vector<std::string>{"keyPress 37", "keyPress 37", "keyRelease 37"}));
}

} // namespace
