#pragma once

#include "platform/Keyboard.h"
#include "puffet/base/KeyRoutingHost.h"

#include <array>
#include <optional>

namespace puffet {

// The single entry of every key the game reacts to, whatever made it (keyboard, controller, swipe,
// tilt, on-screen buttons, playback). Keeps which keys are down, remaps arrows and turn keys by the
// current gravity so that play is always in the level's own terms while the view is turned, broadcasts
// "keyPress" and "keyRelease" on the event bus, and runs the hot keys.
class PuffetKeyController {
public:
    // Key codes 0 to 299 have an entry; every other code is ignored.
    static constexpr int KEY_COUNT = 300;

    static inline std::array<bool, KEY_COUNT> keys{}; // true while the key counts as down
    // The direction gravity pulls in level terms, as the key code of W, A, S or D; 0 before any level.
    static inline int currentGravity = 0;
    // The central controller, while it exists.
    static inline KeyRoutingHost* core = nullptr;

    // A key went down or up on the keyboard (auto-repeat comes as more key-downs).
    static void _keyDown(const platform::KeyEvent& event) { _keyDown(event.keyCode); }
    static void _keyUp(const platform::KeyEvent& event) { _keyUp(event.keyCode); }
    // A key went down or up from any other source.
    static void _keyDown(int keyCode);
    static void _keyUp(int keyCode);

    // The key in level terms. With `relative`, a turn key is a turn relative to the current gravity,
    // which becomes the result.
    static int transformKey(int keyCode, bool relative = false);
    // Names a key in level terms; the table already holds level terms, so it is the key itself.
    static int untransformKey(int keyCode) { return keyCode; }
    // Whether the key is down, after setting its entry to `value` when one is given.
    static bool keyIsDown(int keyCode, std::optional<bool> value = std::nullopt);

    // A press with its broadcast now (even when the key is already down), a release after `delay` ms.
    static void tap(int keyCode, int delay = 50);
    static void untap(int keyCode);
    // A press through the key-down entry now and its release through the key-up entry after `delay` ms.
    static void press(int keyCode, int delay);
    // The key's remapping held down without a broadcast; after `delay` ms every key goes up.
    static void silentTap(int keyCode, int delay = 50);
    static void silentUntap(int keyCode);

    static void _keyPress(int keyCode);
    static void _keyRelease(int keyCode);
    // Every key up.
    static void reset();
    // Kept for the callers that recalibrate their input before a reset; keys need nothing.
    static void recalibrate() {}

private:
    static bool _valid(int keyCode) { return keyCode >= 0 && keyCode < KEY_COUNT; }
    static bool _held(int keyCode) { return _valid(keyCode) && keys[size_t(keyCode)]; }
    static void _set(int keyCode, bool down);
    // Every hot key whose keys are held now, in a fixed order.
    static void _runHotKeys(KeyRoutingHost& host);
    // Runs `action` after `delay` ms of the frame clock (at once when no runtime is running).
    static void _later(int delay, void (*action)(int), int keyCode);
};

} // namespace puffet
