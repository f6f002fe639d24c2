#pragma once

#include "platform/Random.h"
#include "platform/Runtime.h"
#include "puffet/base/HeadlessLevelHost.h"
#include "puffet/base/PuffetKeyController.h"
#include "zarn2D/events/EventManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

// The keys a player gives the level, as they arrive from the keyboard: the four screen arrows, and
// the turns A and D (a quarter turn either way), W (a half turn) and S (gravity tapped again).
inline constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, KEY_W = 87, KEY_A = 65, KEY_S = 83,
                     KEY_D = 68;
inline const std::vector<int> PLAYER_KEYS = {LEFT, UP, RIGHT, DOWN, KEY_A, KEY_D, KEY_W, KEY_S};
// "LEFT", "A" and the rest: how a key is named on the command line and in reports.
std::string keyName(int keyCode);
std::optional<int> keyFromName(const std::string& name);

// How the world stands after a key press has played out.
enum class Outcome {
    Settled,  // nothing moves and nothing is pending: the next key may come
    Won,      // the character rests in the open exit
    Died,     // the character died (a death would rewind the level)
    TimedOut, // still busy after the frame limit
};

// One level played headless in the real level stage on its own runtime: keys go through the real key
// router on the frame clock, and the headless host plays the central controller's part (level
// container, level record, restarts). Level index decides which character plays (even: the first).
// With art off the map's tile layers are dropped, which changes nothing of play and saves drawing the
// background.
class LevelSession {
public:
    struct Options {
        std::string levelName;
        int levelIndex = 0;
        // Folder of the pack's tileset images ("<member>.png"); empty for no art.
        std::string imageFolder;
        // Frames a press may take to play out before it counts as timed out.
        int frameLimit = 60 * 30;
    };
    LevelSession(const std::string& mapText, Options options);

    // Steps until the level-start play-in is over and the world has settled.
    Outcome start();
    // A key pressed for one frame, as the keyboard would give it, then steps until the world settles.
    Outcome press(int keyCode);
    // Steps until nothing moves and nothing is pending, the level is won or the character has died.
    Outcome settle();

    // What decides the level's future: bodies that move, stars taken, the exit, the gravity, enemies'
    // step cycles and the move count under a move limit. Equal hashes are one state for the search.
    uint64_t stateHash() const;
    // The same state as readable text, one body after another.
    std::string describeState() const;
    // Whether the level holds an object of the type and every one has been taken (a hidden item
    // touched, an egg collected).
    bool tookEvery(const std::string& type) const;

    // Everything that decides how the level goes on from a settled moment: the clock and all scheduled
    // on it, the bus, the stage, a copy of every body, the statics the level's objects share, the random
    // streams and what the host has written down. Putting it back returns the session to that moment
    // (the search's way back to a state it has seen, instead of playing the keys again).
    struct Snapshot {
        platform::Runtime::Snapshot runtime;
        platform::Sprite::TreeSnapshot display;
        std::vector<std::function<void()>> pictures; // puts back each animated picture's state
        zarn::EventManager::Snapshot bus;
        puffet::PuffetStage::Snapshot stage;
        struct Body {
            std::shared_ptr<zarn::ZarnObj> body, copy;
            const zarn::BodyCopy* copying;
        };
        std::vector<Body> bodies;
        std::array<bool, puffet::PuffetKeyController::KEY_COUNT> keys{};
        int currentGravity = 0;
        std::string keyLog, keyLogCheck, timeLog;
        int32_t movesThisLevel = 0, turnsThisLevel = 0, deathsThisLevel = 0;
        int starsInLevel = 0, starsCollected = 0, colorClearsInLevel = 0, enemiesKilled = 0;
        platform::Random gameplay{0}, cosmetic{0};
        std::vector<puffet::LevelRecord> records;
        std::vector<std::string> overlays, achievements;
        std::vector<int64_t> overlayTimes;
        int restarts = 0, ends = 0;
        uint32_t levelStartTime = 0, levelTime = 0, gameStartTime = 0, gameTime = 0;
        bool timerIsRunning = false;
    };
    // Empty when a body of the level has no copying (a class the catalogue does not build).
    std::optional<Snapshot> snapshot();
    void restore(const Snapshot& saved);

    platform::Runtime runtime;
    // The level (`host.stage`), what building it reported (`host.problems`) and its records.
    puffet::HeadlessLevelHost host;

private:
    bool _quiet() const;
    // Nothing moves: only timers and tweens can still be pending.
    bool _still() const;
    // Everything that decides how a still world goes on, frame by frame: the bodies as the physics sees
    // them, the held keys, the timers (relative to now), the level's statics and the search's own
    // reading of the state; not the effects. Equal moments within one press, with no tween between
    // them, play out the same frames. Not whole, only an outline: the clock, the timers, the keys and
    // where the moving bodies are.
    std::string _moment(bool whole);
    bool _characterDying() const;

    Options _options;
};

} // namespace levelcheck
