#pragma once

#include "platform/Accelerometer.h"
#include "platform/TouchScreen.h"

#include <cstdint>
#include <set>

namespace puffet {

// The touch screen and the accelerometer as the game's keys. A swipe taps the arrow of its way; holding
// the device tilted towards one side for more than half a second taps that side's gravity key and sets
// the gravity. It also counts the fingers (and the mouse button) down and keeps the device's angle for
// the screens that draw with it.
class TouchInput {
public:
    static inline int currentRotation = 0; // the tilt direction being held (gravity key), 0 none
    static inline int lastRotation = 0;    // the tilt direction that fired last, 0 none
    static inline int64_t lastUpdated = 0; // when the held direction was first read, ms
    static inline double sensitivityX = 0.1, sensitivityY = 0.2; // tilt thresholds, in g
    static inline int sensitivity = 500;                         // hold time, ms
    static inline double currentAngle = 0; // the device's tilt in degrees, 0 (upright) to under 360
    static inline int touches = 0;         // fingers and mouse buttons down now

    static void _touchBegin(int64_t finger);
    static void _touchEnd(int64_t finger);
    // Forgets every finger, for when their releases can no longer arrive (focus lost).
    static void _resetTouches();
    static void _swipe(const platform::SwipeGesture& swipe);
    static void getAccelerometer(const platform::AccelerometerReading& reading);
    // How long a swipe holds its arrow down.
    static constexpr int SWIPE_HOLD_MS = 50;

private:
    static inline std::set<int64_t> _fingers;
};

} // namespace puffet
