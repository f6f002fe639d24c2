#pragma once

#include <string>

namespace puffet {

// What the controller layer announces: a device that came or went, or a logical control's new value.
struct GamepadEvent {
    static inline const std::string CHANGE = "change", DEVICE_ADDED = "device_added",
                                     DEVICE_REMOVED = "device_removed";

    std::string type;
    int control = 0;  // a logical control of Gamepad; 0 for device events
    double value = 0; // buttons 1 or 0, axes -1 to 1 after the dead zone, emulated presses 1 or 0
    int device = 0;   // the platform's id of the controller (0 for the hardware Menu key alone)
    int deviceIndex = 0;
};

} // namespace puffet
