#pragma once

#include "puffet/LeaderboardEntry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace puffet {

// What the game asks of a desktop store (achievements and leaderboards) when a desktop host provides
// one. This build is given none; the game plays the same without it.
class DesktopStoreClient {
public:
    virtual ~DesktopStoreClient() = default;

    // The store's state of the achievement; none when the store has no answer.
    virtual std::optional<bool> getAchievement(const std::string& id) = 0;
    // Records the achievement; the answer is only written to the debug output.
    virtual bool setAchievement(const std::string& id) = 0;
    // Selects the leaderboard of the level being started.
    virtual void initLeaderboard(const std::string& leaderboardName) = 0;
    // The level time just achieved.
    virtual void uploadScore(uint32_t levelMilliseconds) = 0;

    // Filled by the store once it has answered; the level-end panel reads them.
    std::optional<std::vector<LeaderboardEntry>> leaderboardData;
    std::map<std::string, std::string> friendData; // player id to display name
};

} // namespace puffet
