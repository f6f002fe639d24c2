/*
 * Drives TouchInput with made-up tilt readings and finger events and watches what comes out:
 * keyPress events, the current gravity, the angle and the finger count. TouchInput,
 * PuffetKeyController and Config hold static state, so the fixture sets it afresh before each
 * test, and the table test does so again before each case. Time comes from the readings
 * themselves, in milliseconds, so no test has to wait.
 */
#include "puffet/base/TouchInput.h"

#include "puffet/Config.h"
#include "puffet/base/PuffetKeyController.h"
#include "zarn2D/events/EventManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Tilt readings to gravity keys, and the finger count, on their own.
namespace {

using puffet::Config;
using puffet::PuffetKeyController;
using puffet::TouchInput;

class TouchInputTest : public testing::Test {
protected:
    void SetUp() override {
        zarn::EventManager::clear();
        Config::accelerometerIsSupported = true;
        Config::accelerometerIsSelected = true;
        fresh();
        // The handler captures this, so TearDown must clear the listeners before the fixture goes
        // away.
        zarn::EventManager::listen(nullptr, "keyPress",
                                   zarn::EventHandler::named(this, "keyPress", [this](zarn::BroadcastEvent& e) {
                                       pressed.push_back(e.keyCode);
                                       // Noted at the moment of the event, to show whether the
                                       // gravity had already changed by then.
                                       gravityWhenHeard.push_back(PuffetKeyController::currentGravity);
                                   }));
    }
    // Also called between cases, so it leaves the listener and the Config flags alone.
    void fresh() {
        TouchInput::currentRotation = TouchInput::lastRotation = 0;
        TouchInput::lastUpdated = 0;
        TouchInput::_resetTouches();
        PuffetKeyController::currentGravity = 'S';
        pressed.clear();
        gravityWhenHeard.clear();
    }
    void TearDown() override {
        Config::accelerometerIsSupported = false;
        PuffetKeyController::currentGravity = 0;
        PuffetKeyController::reset();
        zarn::EventManager::clear();
    }
    std::vector<int> pressed, gravityWhenHeard;
};

TEST_F(TouchInputTest, AHeldTiltFiresOnceAfterHalfASecond) {
    struct Reading {
        double x, y;
        int64_t ms;
        std::vector<int> fired; // all so far
    };
    struct Case {
        const char* name;
        std::vector<Reading> readings;
    };
    // The hold is timed from the first reading on a side: 400 ms is too short, 501 fires. A
    // neutral reading does not restart it, so 0.15 at 0 and again at 700 fires despite the level
    // tilt at 300. A change of side does: D starts at 400, has only 400 ms at 800 and fires at
    // 901. In the last row -0.15 is too weak to count, so W is timed from 1000 and has fired by
    // 1600.
    const Case cases[] = {
        {"held towards A", {{0.15, 0.05, 0, {}}, {0.15, 0.05, 400, {}}, {0.15, 0.05, 501, {'A'}}}},
        {"A once only", {{0.15, 0, 0, {}}, {0.15, 0, 600, {'A'}}, {0.15, 0, 1200, {'A'}}, {0.15, 0, 2000, {'A'}}}},
        {"back to neutral and again", {{0.15, 0, 0, {}}, {0, 0, 300, {}}, {0.15, 0, 700, {'A'}}}},
        {"a new side restarts the hold", {{0.15, 0, 0, {}}, {-0.15, 0, 400, {}}, {-0.15, 0, 800, {}}, {-0.15, 0, 901, {'D'}}}},
        {"level x and y change nothing", {{0.5, 0.5, 0, {}}, {0.5, 0.5, 900, {}}}},
        {"up-down needs 0.2", {{0, -0.15, 0, {}}, {0, -0.15, 900, {}}, {0, -0.25, 1000, {}}, {0, -0.25, 1600, {'W'}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        for (const Reading& r : c.readings) {
            TouchInput::getAccelerometer({r.x, r.y, r.ms});
            // The whole list is compared after each reading, so a key fired too early or twice
            // fails at the reading that caused it.
            EXPECT_EQ(pressed, r.fired) << "at " << r.ms;
        }
    }
}

TEST_F(TouchInputTest, TheTurnIsHeardBeforeTheGravityChangesAndTheAngleFollowsEveryReading) {
    TouchInput::getAccelerometer({0.15, 0, 0});
    TouchInput::getAccelerometer({0.15, 0, 600});
    EXPECT_EQ(gravityWhenHeard, std::vector<int>{'S'});
    EXPECT_EQ(PuffetKeyController::currentGravity, 'A');
    Config::accelerometerIsSelected = false; // the angle still follows without tilt control
    // The angle is 0 at positive y, 90 at positive x, and wraps instead of going negative. For x
    // -0.1 and y 1 the arctangent of 0.1 is 5.71 degrees, and 360 less that is 354.29.
    const struct {
        double x, y, angle;
    } angles[] = {{0, 1, 0}, {1, 0, 90}, {0, -1, 180}, {-1, 0, 270}, {-0.1, 1, 354.29}};
    for (const auto& a : angles) {
        TouchInput::getAccelerometer({a.x, a.y, 0});
        EXPECT_NEAR(TouchInput::currentAngle, a.angle, 0.01) << a.x << "," << a.y;
    }
}

TEST_F(TouchInputTest, FingersAreCountedByIdNeverBelowZeroAndForgottenWithTheFocus) {
    TouchInput::_touchEnd(4);
    EXPECT_EQ(TouchInput::touches, 0) << "a release without its press";
    TouchInput::_touchBegin(1);
    TouchInput::_touchBegin(2);
    // The repeated press of finger 2 adds nothing, so the count is 2, not 3.
    TouchInput::_touchBegin(2);
    EXPECT_EQ(TouchInput::touches, 2);
    TouchInput::_touchEnd(1);
    EXPECT_EQ(TouchInput::touches, 1);
    TouchInput::_resetTouches();
    EXPECT_EQ(TouchInput::touches, 0);
    // The reset forgot finger 2, so its late release must not take the count to -1.
    TouchInput::_touchEnd(2);
    EXPECT_EQ(TouchInput::touches, 0);
}

} // namespace
