/*
 * Turns controller events into presses of the keys bound in Config. keyOf maps several controls to
 * one key, so onChange keeps the (device, control) pairs that hold each key and tells
 * PuffetKeyController only about the first press and the last release.
 */
#include "puffet/PuffetGameController.h"

#include "puffet/Config.h"
#include "puffet/Gamepad.h"
#include "puffet/PuffetCore.h"
#include "puffet/base/PuffetKeyController.h"

namespace puffet {

void PuffetGameController::add(const GamepadEvent&) {
    hasController = true;
    PuffetCore::updateDefaultInputMode();
}

int PuffetGameController::keyOf(int control) {
    switch (control) {
    case Gamepad::D_LEFT:
        return Config::gameKey_LEFT;
    case Gamepad::D_RIGHT:
        return Config::gameKey_RIGHT;
    case Gamepad::D_UP:
        return Config::gameKey_UP;
    case Gamepad::D_DOWN:
        return Config::gameKey_DOWN;
    case Gamepad::A_LEFT:
    case Gamepad::LB:
    case Gamepad::LT:
        return Config::gameKey_A;
    case Gamepad::A_RIGHT:
    case Gamepad::RB:
    case Gamepad::RT:
        return Config::gameKey_D;
    case Gamepad::A_UP:
        return Config::gameKey_W;
    case Gamepad::A_DOWN:
        return Config::gameKey_SPACE;
    case Gamepad::MENU:
        return Config::gameKey_ESCAPE;
    default:
        return 0;
    }
}

void PuffetGameController::onChange(const GamepadEvent& event) {
    const int key = keyOf(event.control);
    // Only exact 0 and 1 count as release and press; a value in between, such as 0.5, leaves both
    // the holders and the key as they were.
    if (key == 0 || (event.value != 1 && event.value != 0)) return;
    auto& holders = _holders[key];
    const std::pair holder{event.device, event.control};
    if (event.value == 1) {
        // If LB and then LT go down, the set grows to 1 and 2 and only the first sends a key
        // press. A repeated press of LB inserts nothing, so it sends nothing either.
        if (holders.insert(holder).second && holders.size() == 1) PuffetKeyController::_keyDown(key);
    } else if (holders.erase(holder) == 1 && holders.empty()) {
        PuffetKeyController::_keyUp(key);
    }
}

} // namespace puffet
