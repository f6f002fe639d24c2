/*
 * Turns key events into a table of held keys in level terms, with broadcasts and hot keys on top.
 * Key-downs and key-ups pass through transformKey(), which reads the current gravity and, for a
 * relative turn, also changes it. tap() and untap() skip that remapping, press() goes through the
 * full entries, and silentTap() remaps but does not broadcast. All state is static, so every
 * source of keys shares one table and one gravity.
 */
#include "puffet/base/PuffetKeyController.h"

#include "platform/Keyboard.h"
#include "platform/Runtime.h"
#include "puffet/Config.h"
#include "zarn2D/events/EventManager.h"

#include <algorithm>

namespace puffet {

namespace {

// The gravity keys in quarter turns from S: a relative turn adds the pressed key's quarters to the
// current gravity's.
std::array<int, 4> gravityKeysByQuarter() {
    // The index is the number of quarter turns: S 0, A 1, W 2, D 3. Pressing S adds nothing and
    // keeps the gravity.
    return {Config::gameKey_S, Config::gameKey_A, Config::gameKey_W, Config::gameKey_D};
}

// The arrows in the order one quarter turn of the gravity moves them along.
std::array<int, 4> arrowCycle() {
    return {Config::gameKey_UP, Config::gameKey_RIGHT, Config::gameKey_DOWN, Config::gameKey_LEFT};
}

// Index of `keyCode` in `keys`, or -1.
int indexIn(const std::array<int, 4>& keys, int keyCode) {
    const auto it = std::find(keys.begin(), keys.end(), keyCode);
    return it == keys.end() ? -1 : int(it - keys.begin());
}

} // namespace

void PuffetKeyController::_set(int keyCode, bool down) {
    if (_valid(keyCode)) keys[size_t(keyCode)] = down;
}

int PuffetKeyController::transformKey(int keyCode, bool relative) {
    // Menus and a paused level get the key as pressed, and the gravity stays as it was.
    if (core && (core->menuTakesKeys() || core->levelStagePaused())) return keyCode;
    const bool tilt = Config::accelerometerActive();
    const auto gravityKeys = gravityKeysByQuarter();
    const int pressed = indexIn(gravityKeys, keyCode);
    const int current = indexIn(gravityKeys, currentGravity);
    if (core && relative && pressed >= 0 && (!tilt || Config::noRotation)) {
        // With gravity at A (1), pressing D (3) gives (1 + 3) % 4 = 0, so gravity becomes S.
        // Before any gravity is set, the pressed key itself is taken.
        const int result = current < 0 ? keyCode : gravityKeys[size_t((current + pressed) % 4)];
        currentGravity = result;
        return result;
    }
    if (!tilt) {
        const auto arrows = arrowCycle();
        const int arrow = indexIn(arrows, keyCode);
        // With gravity at S the arrows are unchanged; at A (1) UP (0) becomes RIGHT, and LEFT (3)
        // wraps round to UP.
        if (arrow >= 0 && current >= 0) return arrows[size_t((arrow + current) % 4)];
    }
    return keyCode;
}

void PuffetKeyController::_keyDown(int keyCode) {
    if (!_valid(keyCode)) return;
    if (!core) {
        // Without a controller there is no relative turning: a gravity key names the new gravity
        // directly.
        if (indexIn(gravityKeysByQuarter(), keyCode) >= 0) currentGravity = keyCode;
        if (!_held(keyCode)) _keyPress(keyCode);
        _set(keyCode, true);
        return;
    }
    // Key-downs are dropped entirely while the level plays in, but _keyUp() has no such test, so a
    // key held from before can still be released.
    if (core->levelStagePlayingIn()) return;
    if (keyCode != Config::gameKey_ESCAPE) keyCode = transformKey(keyCode, true);
    // Only the change from up to down is broadcast, so auto-repeat stays silent. The entry is set
    // afterwards, so during the broadcast the table still shows the key as up.
    if (!_held(keyCode)) _keyPress(keyCode);
    _set(keyCode, true);
    // A listener of the broadcast may have cleared the shared pointer, so it is tested again.
    if (core) _runHotKeys(*core);
}

// Tests the table rather than the key that just arrived, so a key-down of another key runs a held
// hot key again.
void PuffetKeyController::_runHotKeys(KeyRoutingHost& host) {
    const auto cheat = [](int key) { return Config::cheatsEnabled && _held(key); };
    const auto stageCheat = [&](int key) { return cheat(key) && host.hasLevelStage(); };
    if (Config::demoMode && _held(Config::gameKey_quickReset)) host.showMenu("start");
    if (_held(platform::Keyboard::CONTROL) && _held('B')) {
        Config::debugMode = true;
        host.debugMode();
    }
    if (cheat(Config::gameKey_demoToggle)) {
        Config::demoMode = !Config::demoMode;
        host.showMenu("start");
    }
    if (cheat(Config::gameKey_prevLevel)) host.showPrevLevel();
    if (cheat(Config::gameKey_nextLevel)) host.showNextLevel();
    if (stageCheat(Config::gameKey_undo)) host.loadState();
    // The floor of 1 applies to both directions: zooming out takes 4 to 2 but leaves 1 at 1, and
    // zooming in takes 0.25 to 1.
    if (stageCheat(Config::gameKey_zoomOut))
        host.tweenLevelCameraScale(std::max(host.levelCameraScale() / 2, 1.0), 0.4);
    if (stageCheat(Config::gameKey_zoomIn))
        host.tweenLevelCameraScale(std::max(host.levelCameraScale() * 2, 1.0), 0.4);
    if (stageCheat(Config::gameKey_showDoor)) host.allowDoor();
    if (cheat(Config::gameKey_playMusicStill)) host.playCurrentWorldMusic();
    if (cheat(Config::gameKey_playMusicEnemies)) host.playCurrentWorldMusic_enemies();
    if (_held(Config::gameKey_ESCAPE)) host.escapeKey();
    if (_held(Config::gameKey_ENTER)) host.enterKey();
}

void PuffetKeyController::_keyUp(int keyCode) {
    const bool escape = keyCode == Config::gameKey_ESCAPE;
    // Not relative, because a release must not turn the gravity a second time. Escape is left
    // unmapped here as in _keyDown(), so both touch the same entry.
    if (!escape) keyCode = transformKey(keyCode, false);
    if (!_valid(keyCode)) return;
    if (_held(keyCode)) _keyRelease(keyCode);
    // A relative turn marked the turned-to key, which the release of the physical key does not name.
    if (!escape) _set(currentGravity, false);
    _set(keyCode, false);
}

bool PuffetKeyController::keyIsDown(int keyCode, std::optional<bool> value) {
    if (value) _set(keyCode, *value);
    return _held(keyCode);
}

void PuffetKeyController::_later(int delay, void (*action)(int), int keyCode) {
    platform::Runtime* runtime = platform::Runtime::current();
    // Without a clock the action runs before this returns, so a tap() is down and up again within
    // one call.
    if (!runtime) {
        action(keyCode);
        return;
    }
    runtime->timers.setTimeout(delay, [action, keyCode] { action(keyCode); });
}

void PuffetKeyController::tap(int keyCode, int delay) {
    if (!_valid(keyCode)) return;
    // Set before the broadcast, unlike in _keyDown(), so listeners already find the key down. The
    // code is used as given and must be in level terms.
    _set(keyCode, true);
    _keyPress(keyCode);
    _later(delay, &PuffetKeyController::untap, keyCode);
}

void PuffetKeyController::untap(int keyCode) {
    if (!_valid(keyCode)) return;
    _set(keyCode, false);
    _keyRelease(keyCode);
}

void PuffetKeyController::press(int keyCode, int delay) {
    _keyDown(keyCode);
    // The cast picks the overload that takes a key code. The release is remapped by the gravity in
    // force when it runs, not by that of the press.
    _later(delay, static_cast<void (*)(int)>(&PuffetKeyController::_keyUp), keyCode);
}

void PuffetKeyController::silentTap(int keyCode, int delay) {
    if (!_valid(keyCode)) return;
    _set(transformKey(keyCode, false), true);
    _later(delay, &PuffetKeyController::silentUntap, keyCode);
}

void PuffetKeyController::silentUntap(int /*keyCode*/) {
    reset();
}

void PuffetKeyController::_keyPress(int keyCode) {
    zarn::EventPayload record;
    record.keyCode = keyCode;
    zarn::EventManager::broadcast(nullptr, "keyPress", record);
}

void PuffetKeyController::_keyRelease(int keyCode) {
    zarn::EventPayload record;
    record.keyCode = keyCode;
    zarn::EventManager::broadcast(nullptr, "keyRelease", record);
}

void PuffetKeyController::reset() {
    // No "keyRelease" goes out, so listeners that track keys by events are not told.
    keys.fill(false);
}

} // namespace puffet
