#pragma once

#include <string>

namespace platform {

class DisplayObject;

// A pointer event on the display tree. It travels from its target up through every ancestor;
// currentTarget and localX/localY follow it on the way (local to currentTarget).
struct MouseEvent {
    std::string type;
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    double stageX = 0, stageY = 0;
    double localX = 0, localY = 0;
    bool propagationStopped = false;

    // The listeners of the current object still run; no ancestor receives the event.
    void stopPropagation() { propagationStopped = true; }
};

// The event types the pointer dispatcher sends.
namespace MouseEventType {
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* CLICK = "click";
inline constexpr const char* DOUBLE_CLICK = "doubleClick";
inline constexpr const char* RIGHT_CLICK = "rightClick";
inline constexpr const char* MOUSE_OVER = "mouseOver";
inline constexpr const char* MOUSE_OUT = "mouseOut";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
} // namespace MouseEventType

} // namespace platform
