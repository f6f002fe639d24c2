/*
 * Plugs virtual controllers into SDL and checks which key broadcasts come out at the far end. A
 * test changes a pad and calls pump; Gamepad turns the change into a GamepadEvent,
 * PuffetGameController maps it to a key, and the press or release is heard through EventManager.
 * The fixture records both ends, the gamepad events in announced and the broadcasts in keys. Much
 * of the state in between is static, so it is reset both before and after each test.
 */
#include "puffet/Gamepad.h"

#include "platform/Runtime.h"
#include "puffet/Config.h"
#include "puffet/PuffetCore.h"
#include "puffet/PuffetGameController.h"
#include "puffet/base/FakeKeyRoutingHost.h"
#include "puffet/base/PuffetKeyController.h"
#include "support/VirtualController.h"
#include "zarn2D/events/EventManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Controllers as SDL's game-controller layer opens them (virtual joysticks in the standard layout),
// through the controller layer and the controller-to-key mapping to the key router's broadcasts.
namespace {

using namespace puffet;
using zarn::BroadcastEvent;
using zarn::EventHandler;
using zarn::EventManager;

// Letters have the ASCII codes of their capitals, and the arrows run from 37 to 40 as left, up,
// right, down.
constexpr int W = 87, A = 65, D = 68, UP = 38, DOWN = 40, LEFT = 37, RIGHT = 39, SPACE = 32, ESCAPE = 27;

class GamepadTest : public testing::Test {
protected:
    // The listeners are registered before the pad is plugged in, so its DEVICE_ADDED is heard and
    // each test starts with that one event in announced.
    void SetUp() override {
        EventManager::clear();
        PuffetKeyController::reset();
        PuffetKeyController::currentGravity = 0;
        // The static pointer refers to a member of this fixture, so TearDown has to clear it
        // before the host is destroyed.
        PuffetKeyController::core = &host;
        PuffetGameController::hasController = false;
        gamepad = Gamepad::init(runtime);
        gamepad->addEventListener(GamepadEvent::DEVICE_ADDED, &PuffetGameController::add);
        gamepad->addEventListener(GamepadEvent::CHANGE, &PuffetGameController::onChange);
        for (const std::string& type : {GamepadEvent::CHANGE, GamepadEvent::DEVICE_ADDED,
                                        GamepadEvent::DEVICE_REMOVED})
            gamepad->addEventListener(type, [this](const GamepadEvent& event) { announced.push_back(event); });
        for (const char* type : {"keyPress", "keyRelease"})
            EventManager::listen(nullptr, type, EventHandler::named(this, type, [this](BroadcastEvent& e) {
                                     // Stored as type and key code, for example "keyPress 65", so
                                     // one comparison checks kind, key, order and number of
                                     // broadcasts.
                                     keys.push_back(e.type + " " + std::to_string(e.keyCode));
                                 }));
        pad = std::make_unique<VirtualController>();
        pump();
    }
    // The Gamepad has to be destroyed here, because init throws while another one exists and the
    // next SetUp calls it again. The input mode goes back to "keyboard" because plugging in a pad
    // changed it.
    void TearDown() override {
        pad.reset();
        gamepad.reset();
        PuffetGameController::forgetHeld();
        PuffetKeyController::core = nullptr;
        PuffetKeyController::reset();
        PuffetKeyController::currentGravity = 0;
        PuffetGameController::hasController = false;
        PuffetCore::defaultInputMode = "keyboard";
        EventManager::clear();
    }
    // Takes in waiting SDL events and then runs one step. Tests call it between a change on a pad
    // and reading the recorded lists.
    void pump() {
        runtime.pollEvents();
        runtime.step();
    }
    // Picks the CHANGE events out of announced in order of arrival, leaving out pads coming and
    // going.
    std::vector<GamepadEvent> changes() const {
        std::vector<GamepadEvent> found;
        for (const auto& event : announced)
            if (event.type == GamepadEvent::CHANGE) found.push_back(event);
        return found;
    }

    // Declared first so that it is destroyed last, after the gamepad layer that was initialised
    // with it.
    platform::Runtime runtime;
    FakeKeyRoutingHost host;
    std::unique_ptr<Gamepad> gamepad;
    std::unique_ptr<VirtualController> pad;
    std::vector<GamepadEvent> announced;
    std::vector<std::string> keys;
};

TEST_F(GamepadTest, EachControlPressesAndReleasesItsKey) {
    using Act = std::function<void(VirtualController&, bool)>;
    const auto button = [](SDL_GameControllerButton b) -> Act {
        return [b](VirtualController& pad, bool down) { pad.button(b, down); };
    };
    // Letting go means returning the axis to its centre, 0, since a stick has no separate release.
    const auto stick = [](SDL_GameControllerAxis a, double value) -> Act {
        return [a, value](VirtualController& pad, bool down) { pad.axis(a, down ? value : 0); };
    };
    const auto trigger = [](SDL_GameControllerAxis a) -> Act {
        return [a](VirtualController& pad, bool down) { pad.trigger(a, down ? 1 : 0); };
    };
    struct Row {
        const char* control;
        Act act;
        int key;
    };
    // Several controls share a key: the left face button, left shoulder and left trigger all give
    // A. On SDL's vertical axis up is negative, so -1 is the up arrow.
    const Row table[] = {
        {"D-pad left", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), LEFT},
        {"D-pad right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), RIGHT},
        {"D-pad up", button(SDL_CONTROLLER_BUTTON_DPAD_UP), UP},
        {"D-pad down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), DOWN},
        {"left stick left", stick(SDL_CONTROLLER_AXIS_LEFTX, -1), LEFT},
        {"left stick right", stick(SDL_CONTROLLER_AXIS_LEFTX, 1), RIGHT},
        {"left stick up", stick(SDL_CONTROLLER_AXIS_LEFTY, -1), UP},
        {"left stick down", stick(SDL_CONTROLLER_AXIS_LEFTY, 1), DOWN},
        {"left face button", button(SDL_CONTROLLER_BUTTON_X), A},
        {"left shoulder", button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), A},
        {"left trigger", trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT), A},
        {"right face button", button(SDL_CONTROLLER_BUTTON_B), D},
        {"right shoulder", button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), D},
        {"right trigger", trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), D},
        {"top face button", button(SDL_CONTROLLER_BUTTON_Y), W},
        {"bottom face button", button(SDL_CONTROLLER_BUTTON_A), SPACE},
        {"Start", button(SDL_CONTROLLER_BUTTON_START), ESCAPE},
        {"Back", button(SDL_CONTROLLER_BUTTON_BACK), ESCAPE},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.control);
        keys.clear();
        PuffetKeyController::currentGravity = 0; // turn keys would turn the arrows of the next rows
        row.act(*pad, true);
        pump();
        // The whole list is compared, so a repeated press or a stray second key fails the row as
        // well as a missing one.
        EXPECT_EQ(keys, std::vector<std::string>{"keyPress " + std::to_string(row.key)});
        row.act(*pad, false);
        pump();
        EXPECT_EQ(keys, (std::vector<std::string>{"keyPress " + std::to_string(row.key),
                                                  "keyRelease " + std::to_string(row.key)}));
    }
    // Two calls over the whole table mean that no other row reached escapeKey, and that Start and
    // Back each did so once, not again on release.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"escapeKey", "escapeKey"})) << "Start and Back go back";
    const std::vector<int> noKey = {SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK};
    keys.clear();
    for (int b : noKey)
        pad->button(SDL_GameControllerButton(b), true);
    pad->axis(SDL_CONTROLLER_AXIS_RIGHTX, 1);
    pump();
    EXPECT_TRUE(keys.empty()) << "stick presses and the right stick give no key";
}

TEST_F(GamepadTest, TheStickIsSilentInTheDeadZoneAndPressesTheDpadOnceBeyondHalfWay) {
    struct Step {
        double x;
        std::vector<std::string> keys; // all heard so far
    };
    // The steps build on each other. 0.3 has left the dead zone but is short of half way, so no
    // key goes down; 0.6 presses Right, 0.9 adds nothing, and 0.4 releases it while the stick is
    // still outside the dead zone.
    const Step steps[] = {
        {0.05, {}},
        {0.3, {}},
        {0.6, {"keyPress 39"}},
        {0.9, {"keyPress 39"}},
        {0.4, {"keyPress 39", "keyRelease 39"}},
        {0.05, {"keyPress 39", "keyRelease 39"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.x);
        pad->axis(SDL_CONTROLLER_AXIS_LEFTX, step.x);
        pump();
        EXPECT_EQ(keys, step.keys);
    }
    std::vector<double> stickValues;
    // Values are rounded to two decimals because SDL stores an axis as a 16-bit integer, so 0.3
    // does not come back exactly.
    for (const auto& event : changes())
        if (event.control == Gamepad::LSTICK_X) stickValues.push_back(std::round(event.value * 100) / 100);
    // The first 0.05 produces no event, as the stick was already at rest. The last one does, and
    // is reported as exactly 0 instead of 0.05.
    EXPECT_EQ(stickValues, (std::vector<double>{0.3, 0.6, 0.9, 0.4, 0}))
        << "nothing inside the dead zone until the stick returns into it";
    EXPECT_EQ(gamepad->query(0, Gamepad::LSTICK_X), 0);
}

// The shoulder presses A; the face button then adds a second hold without a second keyPress.
// Releasing the shoulder leaves one hold, so keyRelease comes only when the face button goes up as
// well.
TEST_F(GamepadTest, AKeyTwoControlsHoldGoesUpWithTheLastOfThem) {
    pad->button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    pump();
    pad->button(SDL_CONTROLLER_BUTTON_X, true);
    pump();
    pad->button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    pump();
    EXPECT_TRUE(PuffetKeyController::keyIsDown(A));
    EXPECT_EQ(keys, std::vector<std::string>{"keyPress 65"});
    pad->button(SDL_CONTROLLER_BUTTON_X, false);
    pump();
    EXPECT_FALSE(PuffetKeyController::keyIsDown(A));
    EXPECT_EQ(keys, (std::vector<std::string>{"keyPress 65", "keyRelease 65"}));
}

TEST_F(GamepadTest, ControllersComeAndGoDuringPlayAndAPulledOneLetsItsKeysGo) {
    EXPECT_TRUE(PuffetGameController::hasController);
    EXPECT_EQ(PuffetCore::defaultInputMode, "controller");
    // This single event comes from the pad that SetUp plugged in.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].type, GamepadEvent::DEVICE_ADDED);
    EXPECT_EQ(announced[0].deviceIndex, 0);

    VirtualController second("Second Pad");
    pump();
    ASSERT_EQ(announced.back().type, GamepadEvent::DEVICE_ADDED);
    EXPECT_EQ(announced.back().deviceIndex, 1);
    EXPECT_EQ(runtime.controllers.devices().back().name, "Second Pad");

    second.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pump();
    EXPECT_TRUE(PuffetKeyController::keyIsDown(LEFT));
    // Removing the pad at index 0 moves the second one from index 1 to 0. The Left it holds must
    // survive the move, or the key would be let go early or stay down for good.
    pad->unplug();
    pump();
    EXPECT_EQ(announced.back().type, GamepadEvent::DEVICE_REMOVED);
    EXPECT_EQ(announced.back().deviceIndex, 0);
    EXPECT_TRUE(PuffetKeyController::keyIsDown(LEFT)) << "the other pad still holds it";
    second.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pump();
    EXPECT_EQ(changes().back().deviceIndex, 0) << "the second pad moved up";
    // The pad is pulled with both directions still pressed, so the two releases recorded below
    // come from the unplugging and not from its buttons.
    second.unplug();
    pump();
    EXPECT_FALSE(PuffetKeyController::keyIsDown(LEFT));
    EXPECT_FALSE(PuffetKeyController::keyIsDown(RIGHT));
    EXPECT_EQ(keys, (std::vector<std::string>{"keyPress 37", "keyPress 39", "keyRelease 37", "keyRelease 39"}));
    EXPECT_TRUE(runtime.controllers.devices().empty());
    EXPECT_TRUE(PuffetGameController::hasController) << "kept for the run";

    VirtualController third;
    pump();
    third.button(SDL_CONTROLLER_BUTTON_A, true);
    pump();
    EXPECT_EQ(keys.back(), "keyPress 32") << "a pad plugged in later plays at once";
}

TEST_F(GamepadTest, OnlyTheTopContextHearsAndASecondLayerIsAnError) {
    // The fixture's listeners belong to the context underneath, so the press that follows reaches
    // none of them.
    gamepad->pushContext();
    pad->button(SDL_CONTROLLER_BUTTON_A, true);
    pump();
    EXPECT_TRUE(keys.empty());
    gamepad->popContext();
    // The button went down unheard, so it has to come up before a new press counts as a change.
    // That release gives no keyRelease either, as the key was never pressed; keys ends with a
    // single entry.
    pad->button(SDL_CONTROLLER_BUTTON_A, false);
    pump();
    pad->button(SDL_CONTROLLER_BUTTON_A, true);
    pump();
    EXPECT_EQ(keys, std::vector<std::string>{"keyPress 32"});
    EXPECT_THROW(Gamepad::init(runtime), std::logic_error);
    EXPECT_EQ(&Gamepad::get(), gamepad.get());
    // Destroying the layer frees the single place that init guards, after which get has nothing to
    // return and throws.
    gamepad.reset();
    EXPECT_THROW(Gamepad::get(), std::logic_error);
}

TEST_F(GamepadTest, ADeviceWithAnAccelerometerStaysInTouchMode) {
    Config::accelerometerIsSupported = true;
    // Called directly with an empty event, as no further pad is needed. SetUp has already put the
    // mode at "controller", so this shows that the accelerometer setting wins over it.
    PuffetGameController::add({});
    EXPECT_EQ(PuffetCore::defaultInputMode, "touch");
    // TearDown does not touch this static flag, so it is cleared here to keep later tests out of
    // touch mode.
    Config::accelerometerIsSupported = false;
}

} // namespace
