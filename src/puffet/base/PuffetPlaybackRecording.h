#pragma once

#include <optional>
#include <string>
#include <vector>

namespace puffet {

// One recorded run of a level for the attract show: the level's name in its pack, the run's key-log
// entries joined by "," ("UP", "DOWN", "LEFT", "RIGHT" for moves in level directions; "W", "A", "S",
// "D" for the gravity a turn went to), and for each entry the level clock in milliseconds when it was
// made, joined by ",".
class PuffetPlaybackRecording {
public:
    PuffetPlaybackRecording(std::string name, std::string moves, std::string times)
        : name(std::move(name)), moves(std::move(moves)), times(std::move(times)) {}

    std::string name;
    std::string moves;
    std::string times;

    // The text form the level checker writes, three lines in any order:
    //   name: world1_level01
    //   moves: RIGHT,UP,W
    //   times: 1200,2450,3100
    // nullopt unless every line is one of the three, each comes once, the name is not empty, every
    // entry is a move or turn word and every time a whole number, as many times as entries, increasing.
    static std::optional<PuffetPlaybackRecording> parse(const std::string& text);

    // The parts of a ","-joined list, empty parts left out.
    static std::vector<std::string> split(const std::string& joined);
    // The key code an entry names: LEFT 37, UP 38, RIGHT 39, DOWN 40, A 65, D 68, S 83, W 87; 0 for
    // any other word.
    static int keyCode(const std::string& entry);
    // The entry that names a key code, the other way round; "" for any other code.
    static std::string entry(int keyCode);
};

} // namespace puffet
