#pragma once

#include <cstdint>
#include <string>

namespace puffet {

// The result of one level, as the statistics client posts it.
struct LevelRecord {
    std::string file;      // the level's name; a shared level's is "PuffetMaker_<author>_<name>"
    bool completed = true; // false for a skipped level
    std::string keyLog;    // the level's key log ("UP,A,LEFT,")
    std::string timeLog;   // the level clock in ms at each key-log entry, each followed by ","
    std::string time;      // the level time as clock text ("1:23.45")
    int32_t moves = 0;
    int32_t turns = 0;

    bool operator==(const LevelRecord&) const = default;
};

} // namespace puffet
