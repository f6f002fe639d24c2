/*
 * Turns finger events into presses, releases and swipes. _down holds each finger's first point
 * until it lifts; one finger at a time owns the pointer, and a finger already down doesn't inherit
 * it.
 */
#include "platform/TouchScreen.h"

#include <cmath>

namespace platform {

namespace {

// The swipe's offset along one axis: its direction when it travelled far enough that way and not mostly
// across.
int swipeOffset(double along, double across) {
    // Travel of (50, 120) swipes only down, as 50 * 2 < 120; (60, 100) passes on both axes and is
    // diagonal.
    if (std::fabs(along) < TouchScreen::SWIPE_DISTANCE || std::fabs(along) * 2 < std::fabs(across)) return 0;
    return along > 0 ? 1 : -1;
}

} // namespace

bool TouchScreen::finger(Phase phase, int64_t id, Point at) {
    bool pointer = _pointerTaken && _pointerFinger == id;
    switch (phase) {
    case Phase::Down:
        if (_down.count(id)) return pointer;
        _down[id] = at;
        if (!_pointerTaken) {
            _pointerTaken = true;
            _pointerFinger = id;
            pointer = true;
        }
        pressed.send(id);
        break;
    case Phase::Move:
        break;
    case Phase::Up: {
        const auto found = _down.find(id);
        if (found == _down.end()) return false;
        const double dx = at.x - found->second.x, dy = at.y - found->second.y;
        _down.erase(found);
        // Freed before the signals go out, yet the local flag still reports this release as the
        // pointer's.
        if (pointer) _pointerTaken = false;
        released.send(id);
        const SwipeGesture swipe{swipeOffset(dx, dy), swipeOffset(dy, dx)};
        if (swipe.offsetX != 0 || swipe.offsetY != 0) swiped.send(swipe);
        break;
    }
    }
    return pointer;
}

void TouchScreen::mouseButton(bool down) {
    (down ? pressed : released).send(MOUSE_ID);
}

} // namespace platform
