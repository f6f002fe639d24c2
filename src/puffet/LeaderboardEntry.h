#pragma once

#include <cstdint>
#include <string>

namespace puffet {

// One row of a desktop store's leaderboard.
struct LeaderboardEntry {
    std::string name; // the player's id in the store
    int rank = 0;
    uint32_t score = 0; // the level time in ms
};

} // namespace puffet
