#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace quendle_server {

// What the game posts when a level ends.
struct LevelRecordRow {
    std::string file;
    bool didComplete = false;
    std::string allKeys, keyLog, timeLog;
    std::string time; // clock text, "m:ss.cc"
    int64_t timeMs = 0;
    int64_t moves = 0, rotations = 0, deaths = 0;
    std::string userId, userName;
    std::string levelGuid; // the shared level played, or empty
};

struct AchievementRow {
    std::string file, achievementName, userId;
};

struct PublishedLevel {
    std::string levelName, levelData;
    bool didComplete = false;
    std::string userId, creatorDisplayName;
};

struct ListedLevel {
    std::string levelName, creatorDisplayName, guid;
};

struct LevelDetail {
    ListedLevel level;
    std::string levelData;
    std::string fastestName, fastestTime; // both empty while nobody has completed it
};

enum class SortKey { Timestamp, CountPlayed };
enum class SortOrder { Ascending, Descending };

// The server's SQLite database: level records, achievements and published levels. Every statement
// binds its values; every write is one transaction, in WAL mode with full syncs, so an answered
// request is on the disk even if the server is killed right after. Safe to call from many threads;
// writes take turns, reads run side by side.
class LevelStore {
public:
    // Opens (or creates) the database; throws std::runtime_error when it cannot.
    explicit LevelStore(const std::filesystem::path& path);
    ~LevelStore();
    LevelStore(const LevelStore&) = delete;
    LevelStore& operator=(const LevelStore&) = delete;

    // A play of a shared level (levelGuid naming a published level) also counts as one play of it.
    void addLevelRecord(const LevelRecordRow& row);
    void addAchievement(const AchievementRow& row);
    // Stores the level under a new identifier and returns it.
    std::string publish(const PublishedLevel& level);
    // Ties follow the order of publishing, in the same direction.
    std::vector<ListedLevel> list(SortKey key, SortOrder order, int64_t offset, int64_t count);
    // The level with its fastest completion (the earliest of equal times).
    std::optional<LevelDetail> get(const std::string& guid);

    struct Counts {
        int64_t levelRecords = 0, achievements = 0, levels = 0;
    };
    Counts counts();

private:
    class Statement;
    class Transaction;
    class Reader;

    static sqlite3* _open(const std::filesystem::path& path, int flags);

    sqlite3* _db = nullptr; // the one writer
    std::mutex _mutex;
    // Readers run side by side (WAL lets them), each on a connection of its own from this pool.
    std::vector<sqlite3*> _idleReaders;
    std::vector<sqlite3*> _readers;
    std::mutex _readersMutex;
    std::condition_variable _readerFree;
};

} // namespace quendle_server
