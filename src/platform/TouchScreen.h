#pragma once

#include "platform/Point.h"
#include "platform/Signal.h"

#include <cstdint>
#include <limits>
#include <map>

namespace platform {

// A swipe: each offset -1, 0 or 1 (x right, y down), both set for a diagonal one.
struct SwipeGesture {
    int offsetX = 0, offsetY = 0;
};

// Fingers on the touch screen, and the mouse's left button counted as one more finger: presses and
// releases by finger id, and swipes. The first finger down also works the pointer (the runtime feeds it
// to the display tree as the mouse), so a tap clicks what it lands on.
class TouchScreen {
public:
    static constexpr int64_t MOUSE_ID = std::numeric_limits<int64_t>::min();
    // How far a finger travels along an axis, in stage pixels, for a swipe that way.
    static constexpr double SWIPE_DISTANCE = 48;

    enum class Phase { Down, Move, Up };

    Signal<int64_t> pressed, released; // the finger's id
    Signal<const SwipeGesture&> swiped;

    // A finger event at a stage point; true when the finger works the pointer.
    bool finger(Phase phase, int64_t id, Point at);
    void mouseButton(bool down);

private:
    std::map<int64_t, Point> _down; // where each finger down touched first
    int64_t _pointerFinger = 0;
    bool _pointerTaken = false;
};

} // namespace platform
