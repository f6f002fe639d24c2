#include "puffet/base/PuffetPlayback.h"

#include "puffet/Config.h"
#include "puffet/Timekeeper.h"
#include "puffet/Tracking.h"
#include "puffet/base/PlaybackHost.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetPlaybackRecording.h"

#include <cstdlib>

namespace puffet {

namespace {

bool isTurnKey(int key) {
    return key == Config::gameKey_W || key == Config::gameKey_A || key == Config::gameKey_S ||
           key == Config::gameKey_D;
}

} // namespace

PuffetPlayback::PuffetPlayback(const LevelObjectRegistry& registry, PlaybackHost* host)
    : PuffetStage(registry), _host(host) {
    setTimeout(SHOW_MS, [this] { playOut(); });
}

void PuffetPlayback::setKeys(const std::string& moves) {
    _keys = moves;
    keysArr = PuffetPlaybackRecording::split(moves);
}

void PuffetPlayback::setTimes(const std::string& times) {
    _times = times;
    timesArr = PuffetPlaybackRecording::split(times);
}

void PuffetPlayback::pass() {
    _releaseStartedArrow();
    if (core && currentKey < keysArr.size() && currentKey < timesArr.size()) {
        const double recorded = std::strtod(timesArr[currentKey].c_str(), nullptr);
        if (core->timekeeper().getLevelSeconds() > TIME_SCALE * recorded) autoKey();
    }
    PuffetStage::pass();
}

void PuffetPlayback::autoKey() {
    if (currentKey >= keysArr.size()) return;
    PuffetKeyController::recalibrate();
    PuffetKeyController::reset();
    const std::string& entry = keysArr[currentKey];
    const int key = PuffetPlaybackRecording::keyCode(entry);
    Tracking::display((currentKey < timesArr.size() ? timesArr[currentKey] : std::string()) + "," + entry);
    ++currentKey;
    // The router's press without its remapping: the entry already names the level's own key.
    const bool playingIn = PuffetKeyController::core && PuffetKeyController::core->levelStagePlayingIn();
    if (key == 0 || playingIn) return;
    PuffetKeyController::_keyPress(key);
    PuffetKeyController::keyIsDown(key, true);
    if (isTurnKey(key)) PuffetKeyController::currentGravity = key;
    _arrowHeld = !isTurnKey(key);
    _movesAtPress = _puffetMoves;
    zarn::BroadcastEvent press;
    press.type = "keyPress";
    press.keyCode = key;
    PuffetStage::respondKeys(press);
}

void PuffetPlayback::_releaseStartedArrow() {
    // Held on, the arrow would start the slide again wherever it stops short of a wall (against a
    // squisher's bar, say), each time logged and counted as a move of its own.
    if (!_arrowHeld || _puffetMoves == _movesAtPress) return;
    // A turn may have moved the held arrow to another key: all four are let go.
    for (int arrow : {Config::gameKey_LEFT, Config::gameKey_UP, Config::gameKey_RIGHT, Config::gameKey_DOWN})
        PuffetKeyController::keyIsDown(arrow, false);
    _arrowHeld = false;
}

void PuffetPlayback::respondKeys(zarn::BroadcastEvent&) {}

void PuffetPlayback::removeAllChildren() {
    if (_host) _host->playMenuMusic();
    PuffetStage::removeAllChildren();
}

void PuffetPlayback::playOut(bool /*win*/) {
    if (_playingOut) return;
    _playingOut = true;
    _zoomAway([this] {
        if (_host) _host->endPlayback();
    });
}

void PuffetPlayback::record(bool /*completed*/) {
    Tracking::time = Timekeeper::clockTime(core ? core->timekeeper().getLevelSeconds() : 0);
}

} // namespace puffet
