#pragma once

#include "platform/Runtime.h"
#include "puffet/base/HeadlessLevelHost.h"

#include <cstdint>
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

    platform::Runtime runtime;
    // The level (`host.stage`), what building it reported (`host.problems`) and its records.
    puffet::HeadlessLevelHost host;

private:
    bool _quiet() const;
    bool _characterDying() const;

    Options _options;
};

} // namespace levelcheck
