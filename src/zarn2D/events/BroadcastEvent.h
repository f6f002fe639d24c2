#pragma once

#include <string>

namespace zarn {

class ZarnObj;

// The fields a broadcast may carry; a sender fills the ones its event type uses.
struct EventPayload {
    ZarnObj* collider = nullptr; // "collision", "fieldCollision": the other body
    std::string direction;       // side hit ("L", "R", "T", "B"), "field", or a motion axis ("x", "y")
    int keyCode = 0;             // "keyPress", "keyRelease"
    double amount = 0;           // "screenshake"
};

// What a handler receives. One record per broadcast is shared by all its handlers, so a change one
// handler makes is seen by the handlers after it.
struct BroadcastEvent : EventPayload {
    const void* target = nullptr;
    std::string type;
};

} // namespace zarn
