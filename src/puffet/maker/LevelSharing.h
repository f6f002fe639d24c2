#pragma once

#include <functional>
#include <string>
#include <vector>

namespace puffet::maker {

// One row of a list reply: a published level.
struct SharedLevelEntry {
    std::string levelName, creatorDisplayName, guid;
};

// A level reply: the level with its map text and its fastest completion ("" when none).
struct SharedLevelRecord {
    std::string levelName, creatorDisplayName, guid, levelData, fastestName, fastestTime;
};

// The sharing server as the editor and the browser use it. The request layer provides one and
// installs it in `service`; without one the game is offline: the browser shows an empty list and
// publishing is off. Replies come back through the callbacks, later, or never when a request fails.
class LevelSharing {
public:
    static inline LevelSharing* service = nullptr;

    virtual ~LevelSharing() = default;
    // Ten or more entries of the sort "timestamp" or "countPlayed", `order` "DESC", from `offset`.
    virtual void listLevels(const std::string& query, const std::string& order, int offset,
                            std::function<void(const std::vector<SharedLevelEntry>&)> reply) = 0;
    virtual void viewLevel(const std::string& guid,
                           std::function<void(const std::vector<SharedLevelRecord>&)> reply) = 0;
    // Publishes the level; nothing comes back.
    virtual void saveLevelToServer(const std::string& levelName, const std::string& levelData,
                                   bool didComplete) = 0;
};

} // namespace puffet::maker
