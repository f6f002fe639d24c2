/*
 * Turns swipes and device tilt into key presses for PuffetKeyController, and keeps a count of
 * touches. A tilt passes through two stages: tiltDirection() picks a key from the reading, then
 * getAccelerometer() requires it to persist before tapping it.
 */
#include "puffet/base/TouchInput.h"

#include "platform/Keyboard.h"
#include "puffet/Config.h"
#include "puffet/base/PuffetKeyController.h"

#include <cmath>
#include <numbers>

namespace puffet {

namespace {

// Tilt directions are the letters' own key codes, not the bindings.
constexpr int TILT_A = 'A', TILT_D = 'D', TILT_W = 'W', TILT_S = 'S';

// The direction a reading tilts towards, 0 for none or for the one that fired last.
int tiltDirection(double x, double y) {
    // -1 and 0 both make the caller return early, leaving the held direction and its clock as they
    // were.
    const auto unlessLast = [](int key) { return key == TouchInput::lastRotation ? -1 : key; };
    if (std::fabs(x) > std::fabs(y)) {
        if (x > TouchInput::sensitivityX) return unlessLast(TILT_A);
        if (x < -TouchInput::sensitivityX) return unlessLast(TILT_D);
    } else if (std::fabs(x) < std::fabs(y)) {
        if (y < -TouchInput::sensitivityY) return unlessLast(TILT_W);
        if (y > TouchInput::sensitivityY) return unlessLast(TILT_S);
    }
    return 0;
}

} // namespace

void TouchInput::_touchBegin(int64_t finger) {
    // A set, so a finger reported down twice counts once.
    _fingers.insert(finger);
    touches = int(_fingers.size());
}

void TouchInput::_touchEnd(int64_t finger) {
    _fingers.erase(finger);
    touches = int(_fingers.size());
}

void TouchInput::_resetTouches() {
    _fingers.clear();
    touches = 0;
}

void TouchInput::_swipe(const platform::SwipeGesture& swipe) {
    if (!PuffetKeyController::core || !PuffetKeyController::core->hasLevelStage()) return;
    int arrow = 0;
    // Vertical movement wins when a swipe has both offsets.
    if (swipe.offsetY != 0)
        arrow = swipe.offsetY < 0 ? platform::Keyboard::UP : platform::Keyboard::DOWN;
    else if (swipe.offsetX != 0)
        arrow = swipe.offsetX < 0 ? platform::Keyboard::LEFT : platform::Keyboard::RIGHT;
    if (arrow) PuffetKeyController::press(arrow, SWIPE_HOLD_MS);
}

void TouchInput::getAccelerometer(const platform::AccelerometerReading& reading) {
    // Readings (0, 1), (1, 0) and (-1, 0) give 0, 90 and 270; the last comes out as -90 before the
    // wrap.
    double angle = 90 - std::atan2(reading.y, reading.x) * 180 / std::numbers::pi;
    if (angle < 0) angle += 360;
    currentAngle = angle;
    if (!Config::accelerometerActive()) return;
    const int picked = tiltDirection(reading.x, reading.y);
    if (picked <= 0) return;
    // A new direction restarts the clock: first read at 1000 ms, it fires on a reading later than
    // 1500 ms.
    if (picked != currentRotation) {
        currentRotation = picked;
        lastUpdated = reading.timeMs;
    } else if (reading.timeMs - lastUpdated > sensitivity) {
        lastRotation = picked;
        PuffetKeyController::tap(picked, 50);
        PuffetKeyController::currentGravity = picked;
    }
}

} // namespace puffet
