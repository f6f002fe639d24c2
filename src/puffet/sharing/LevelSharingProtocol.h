#pragma once

#include "puffet/sharing/SharedLevelEntry.h"
#include "puffet/sharing/SharedLevelRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace puffet::sharing {

// The editor's publish request and the online browser's list and level requests, all form-encoded
// POSTs to the statistics server. A browser screen owns one of these: only the reply to its latest
// list request and to its latest level request is applied, and none once the object is gone (the
// screen was left). A failed request, an error status or a reply that is not what the game expects
// changes nothing and shows nothing; the last two are logged.
class LevelSharingProtocol {
public:
    static constexpr const char* URL_PUBLISH_LEVEL = "upload_level.php";
    static constexpr const char* URL_LIST_LEVELS = "list_levels.php";
    static constexpr const char* URL_GET_LEVEL = "get_level.php";
    static constexpr int PAGE_SIZE = 10;

    // The rows of one page (at most PAGE_SIZE) and whether a following page is offered.
    using ListHandler = std::function<void(const std::vector<SharedLevelEntry>& rows, bool hasNextPage)>;
    // Runs once CurrentSharedLevel holds the level.
    using LevelHandler = std::function<void(const SharedLevelRecord& level)>;

    LevelSharingProtocol();
    ~LevelSharingProtocol();
    LevelSharingProtocol(const LevelSharingProtocol&) = delete;
    LevelSharingProtocol& operator=(const LevelSharingProtocol&) = delete;

    // Whether a server address is set; without one nothing is sent and the browser is offline.
    static bool online();

    // Publishes a level with the player's id and name; the reply is read and dropped.
    static void saveLevelToServer(const std::string& levelName, const std::string& levelData,
                                  bool didComplete);

    // Asks for page `page` (from 0) sorted by `orderBy` ("timestamp" or "countPlayed") in `direction`
    // ("ASC" or "DESC").
    void listLevels(const std::string& orderBy, const std::string& direction, int page, ListHandler onList);
    // Asks for one level; its reply sets CurrentSharedLevel, then runs `onLevel`.
    void viewLevel(const std::string& guid, LevelHandler onLevel);

    // A list reply's entries, or nullopt when it is not a JSON array of objects with text fields
    // "levelName", "creatorDisplayName" and "guid".
    static std::optional<std::vector<SharedLevelEntry>> parseList(const std::string& body);
    // The last element of a level reply, or nullopt when the reply is not a non-empty JSON array of
    // such objects, each also with text "levelData", "fastestName" and "fastestTime", the last
    // element's map being a level the game can load.
    static std::optional<SharedLevelRecord> parseLevel(const std::string& body);

private:
    struct Latest {
        uint64_t list = 0, level = 0;
    };
    std::shared_ptr<Latest> _latest;
};

} // namespace puffet::sharing
