/*
 * Publishes levels and fetches lists and single levels through StatsServer, turning replies into
 * checked records. Each list or level request takes a new number from the shared _latest counters,
 * and its reply is used only if that number is still the newest. Replies with a bad status or
 * content are logged and dropped without calling the handler, so a caller gets no word of failure.
 * An accepted level is stored in CurrentSharedLevel before its handler runs.
 */
#include "puffet/sharing/LevelSharingProtocol.h"

#include "puffet/Achievements.h"
#include "puffet/StatsServer.h"
#include "puffet/sharing/CurrentSharedLevel.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/TmxProfile.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace puffet::sharing {

namespace {

constexpr long HTTP_OK = 200;

// The text members `names` of a JSON object, in order; nullopt when one is missing or not text.
std::optional<std::vector<std::string>> texts(const nlohmann::json& object,
                                              std::initializer_list<const char*> names) {
    // Tested first because find() below is meant for objects; an array entry such as a plain
    // number ends here.
    if (!object.is_object()) return std::nullopt;
    std::vector<std::string> found;
    for (const char* name : names) {
        const auto member = object.find(name);
        if (member == object.end() || !member->is_string()) return std::nullopt;
        found.push_back(member->get<std::string>());
    }
    return found;
}

// Parsing with exceptions off turns malformed text into a discarded value. That is not an array,
// so it comes back as null, just like valid JSON of another kind.
nlohmann::json parsedArray(const std::string& body) {
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    return parsed.is_array() ? parsed : nlohmann::json();
}

void logDropped(const char* request, const std::string& why) {
    std::cerr << "LevelSharingProtocol: " << request << " reply dropped: " << why << "\n";
}

// Whether a reply is one to read; error statuses are logged and dropped.
bool answered(const char* request, const platform::HttpReply& reply) {
    // Only exactly 200 passes; even a 204 is logged and dropped.
    if (reply.status == HTTP_OK) return true;
    logDropped(request, "status " + std::to_string(reply.status));
    return false;
}

} // namespace

// Requests hold this only weakly, so once the protocol object is destroyed, late replies find it
// gone and do nothing.
LevelSharingProtocol::LevelSharingProtocol() : _latest(std::make_shared<Latest>()) {}

LevelSharingProtocol::~LevelSharingProtocol() = default;

bool LevelSharingProtocol::online() {
    return StatsServer::online();
}

// No reply handler is passed, so the caller does not learn here whether publishing worked. The
// flag travels as the text "true" or "false".
void LevelSharingProtocol::saveLevelToServer(const std::string& levelName, const std::string& levelData,
                                             bool didComplete) {
    StatsServer::post(URL_PUBLISH_LEVEL, {{"levelName", levelName},
                                          {"levelData", levelData},
                                          {"didComplete", didComplete ? "true" : "false"},
                                          {"userID", Achievements::userId},
                                          {"userName", Achievements::userName}});
}

// Pages count from 0: the offset is page times PAGE_SIZE, so page 2 skips two full pages.
void LevelSharingProtocol::listLevels(const std::string& orderBy, const std::string& direction, int page,
                                      ListHandler onList) {
    // If request 5 is followed by request 6, a reply to 5 no longer matches the counter and is
    // ignored, even when it arrives last.
    const uint64_t asked = ++_latest->list;
    const std::weak_ptr<Latest> latest = _latest;
    StatsServer::post(
        URL_LIST_LEVELS,
        {{"query", orderBy}, {"order", direction}, {"offset", std::to_string(page * PAGE_SIZE)}},
        [latest, asked, onList = std::move(onList)](const platform::HttpReply& reply) {
            const auto alive = latest.lock();
            // The order matters: a stale reply stops before answered(), so its status is not
            // logged.
            if (!alive || alive->list != asked || !answered("list", reply)) return;
            std::optional<std::vector<SharedLevelEntry>> entries = parseList(reply.body);
            if (!entries) {
                logDropped("list", "not a list of levels");
                return;
            }
            if (entries->size() > size_t(PAGE_SIZE)) entries->resize(PAGE_SIZE);
            // The second argument says the page is full, a hint that more may follow. When the
            // total is an exact multiple of PAGE_SIZE, the last page also gives true.
            if (onList) onList(*entries, entries->size() == size_t(PAGE_SIZE));
        });
}

void LevelSharingProtocol::viewLevel(const std::string& guid, LevelHandler onLevel) {
    // Levels have their own counter, so asking for a list does not cancel a level under way.
    const uint64_t asked = ++_latest->level;
    const std::weak_ptr<Latest> latest = _latest;
    StatsServer::post(URL_GET_LEVEL, {{"guid", guid}},
                      [latest, asked, onLevel = std::move(onLevel)](const platform::HttpReply& reply) {
                          const auto alive = latest.lock();
                          if (!alive || alive->level != asked || !answered("level", reply)) return;
                          const std::optional<SharedLevelRecord> level = parseLevel(reply.body);
                          if (!level) {
                              logDropped("level", "not a loadable level");
                              return;
                          }
                          // Reached only with a fully checked level, so a bad reply leaves the
                          // previous one in place. The fields are set before onLevel, which may
                          // already read them.
                          CurrentSharedLevel::currentLevelName = level->levelName;
                          CurrentSharedLevel::currentLevelAuthor = level->creatorDisplayName;
                          CurrentSharedLevel::currentLevelGUID = level->guid;
                          CurrentSharedLevel::currentLevelData = level->levelData;
                          if (onLevel) onLevel(*level);
                      });
}

// One faulty entry rejects the whole list, while an empty array is a valid list without levels.
std::optional<std::vector<SharedLevelEntry>> LevelSharingProtocol::parseList(const std::string& body) {
    const nlohmann::json entries = parsedArray(body);
    if (!entries.is_array()) return std::nullopt;
    std::vector<SharedLevelEntry> parsed;
    for (const nlohmann::json& entry : entries) {
        const auto fields = texts(entry, {"levelName", "creatorDisplayName", "guid"});
        if (!fields) return std::nullopt;
        parsed.push_back({(*fields)[0], (*fields)[1], (*fields)[2]});
    }
    return parsed;
}

// Every record must have all six texts, but only the last one is returned; an empty array counts
// as no level.
std::optional<SharedLevelRecord> LevelSharingProtocol::parseLevel(const std::string& body) {
    const nlohmann::json records = parsedArray(body);
    if (!records.is_array() || records.empty()) return std::nullopt;
    SharedLevelRecord last;
    for (const nlohmann::json& record : records) {
        const auto fields = texts(
            record, {"levelName", "creatorDisplayName", "guid", "levelData", "fastestName", "fastestTime"});
        if (!fields) return std::nullopt;
        last = {(*fields)[0], (*fields)[1], (*fields)[2], (*fields)[3], (*fields)[4], (*fields)[5]};
    }
    // CurrentSharedLevel::received() takes an empty guid to mean that no level has arrived.
    if (last.guid.empty()) return std::nullopt;
    try {
        // Parsed only as a test, with the result thrown away: the level stays text, and data the
        // parser rejects with LevelDataError is refused here.
        zarn::TmxProfile::parse(last.levelData);
    } catch (const zarn::LevelDataError&) {
        return std::nullopt;
    }
    return last;
}

} // namespace puffet::sharing
