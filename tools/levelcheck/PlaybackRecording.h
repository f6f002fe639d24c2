#pragma once

#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

class LevelSession;

// One recorded run in the attract mode's form: the level's name, its key-log entries ("UP", "DOWN",
// "LEFT", "RIGHT" in level directions, "W", "A", "S", "D" for the gravity turned to) joined by ",",
// and the level clock in milliseconds of each entry, joined by ",". As a file, three lines:
//   name: world1_level01
//   moves: RIGHT,UP,W
//   times: 1200,2450,3100
struct PlaybackRecording {
    std::string name, moves, times;

    std::string text() const;
    // nullopt for text that is not three such lines with as many times as moves.
    static std::optional<PlaybackRecording> parse(const std::string& text);
    // The run the session has logged so far (its key log without the trailing comma).
    static PlaybackRecording fromSession(const std::string& levelName);

    std::vector<std::string> entries() const;
};

// The key a player presses on the keyboard to make the logged entry happen under the current gravity
// (a key code of W, A, S or D): a level arrow turned back to the screen's, an absolute gravity as the
// relative turn that reaches it. nullopt for an entry that is no move or turn.
std::optional<int> keyForEntry(const std::string& entry, int currentGravity);

} // namespace levelcheck
