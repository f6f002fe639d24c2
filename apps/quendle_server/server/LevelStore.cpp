/*
 * Keeps play records, achievements and shared levels in SQLite, behind one writing connection and
 * a pool of reading ones. Each write holds _mutex, opens a Transaction, runs its statements and
 * commits; an exception on the way leaves the Transaction uncommitted, and its destructor rolls
 * back. Each read borrows a connection through Reader, which gives it back when the method ends. A
 * failing statement throws std::runtime_error with SQLite's message.
 */
#include "server/LevelStore.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <stdexcept>

namespace quendle_server {

namespace {

// Run at each start. IF NOT EXISTS leaves existing tables as they are, so a column changed here
// does not reach a database that already has the table. level_records_fastest begins with the two
// columns get() compares, followed by time_ms, so the index already has the order that query asks
// for.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS level_records (
    id INTEGER PRIMARY KEY, received_ms INTEGER NOT NULL,
    file TEXT NOT NULL, did_complete INTEGER NOT NULL, all_keys TEXT NOT NULL, key_log TEXT NOT NULL,
    time_log TEXT NOT NULL, time TEXT NOT NULL, time_ms INTEGER NOT NULL, moves INTEGER NOT NULL,
    rotations INTEGER NOT NULL, deaths INTEGER NOT NULL, user_id TEXT NOT NULL, user_name TEXT NOT NULL,
    level_guid TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS level_records_fastest ON level_records (level_guid, did_complete, time_ms);
CREATE TABLE IF NOT EXISTS achievements (
    id INTEGER PRIMARY KEY, received_ms INTEGER NOT NULL,
    file TEXT NOT NULL, achievement_name TEXT NOT NULL, user_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS levels (
    id INTEGER PRIMARY KEY, guid TEXT NOT NULL UNIQUE, timestamp INTEGER NOT NULL,
    level_name TEXT NOT NULL, level_data TEXT NOT NULL, did_complete INTEGER NOT NULL,
    user_id TEXT NOT NULL, creator_display_name TEXT NOT NULL, count_played INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS levels_by_time ON levels (timestamp, id);
CREATE INDEX IF NOT EXISTS levels_by_plays ON levels (count_played, id);
)sql";

// One fixed text per sort: the order is picked from this table, never written from the request.
constexpr std::array<const char*, 4> LIST_SQL = {
    "SELECT level_name, creator_display_name, guid FROM levels ORDER BY timestamp ASC, id ASC "
    "LIMIT ?1 OFFSET ?2",
    "SELECT level_name, creator_display_name, guid FROM levels ORDER BY timestamp DESC, id DESC "
    "LIMIT ?1 OFFSET ?2",
    "SELECT level_name, creator_display_name, guid FROM levels ORDER BY count_played ASC, id ASC "
    "LIMIT ?1 OFFSET ?2",
    "SELECT level_name, creator_display_name, guid FROM levels ORDER BY count_played DESC, id DESC "
    "LIMIT ?1 OFFSET ?2",
};

// This many reads can run at once; further ones wait in Reader until a connection comes back.
constexpr int READERS = 16;

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Four 32-bit values make 32 lower-case hex digits, the form FieldKind::Guid accepts. %08x keeps
// leading zeros, so 0xab12 becomes "0000ab12". The mutex guards the device, which all threads
// share.
std::string newGuid() {
    static std::mutex mutex;
    static std::random_device device;
    std::lock_guard lock(mutex);
    std::string guid;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", unsigned(device()));
        guid += part;
    }
    return guid;
}

} // namespace

// One prepared statement, finalized when it goes out of scope. Parameters count from 1 and columns
// from 0. The writes use it as a temporary, which is finalized at the end of the expression and so
// before the COMMIT.
class LevelStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) fail();
    }
    ~Statement() { sqlite3_finalize(_statement); }

    Statement& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may be gone by the time
        // step() runs.
        check(sqlite3_bind_text(_statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, int64_t number) {
        check(sqlite3_bind_int64(_statement, index, number));
        return *this;
    }
    // True while a row is there to read.
    bool step() {
        const int result = sqlite3_step(_statement);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) fail();
        return false;
    }
    std::string text(int column) const {
        // The text is fetched before its byte count, since sqlite3_column_text may convert the
        // value and change its length. NULL reads as an empty string.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(_statement, column))) : std::string();
    }
    int64_t number(int column) const { return sqlite3_column_int64(_statement, column); }

private:
    void check(int result) {
        if (result != SQLITE_OK) fail();
    }
    [[noreturn]] void fail() { throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(_db)); }

    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

// Rolls back unless committed.
class LevelStore::Transaction {
public:
    // BEGIN IMMEDIATE asks for the write lock here, so any wait for another process's write comes
    // before the first change and not halfway through.
    explicit Transaction(sqlite3* db) : _db(db) { Statement(db, "BEGIN IMMEDIATE").step(); }
    ~Transaction() {
        if (!_committed) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        // If COMMIT throws, _committed stays false and the destructor rolls back.
        Statement(_db, "COMMIT").step();
        _committed = true;
    }

private:
    sqlite3* _db;
    bool _committed = false;
};

// A read connection borrowed from the pool for one query.
class LevelStore::Reader {
public:
    explicit Reader(LevelStore& store) : _store(store) {
        std::unique_lock lock(store._readersMutex);
        // The wait ends only when a connection is idle, so back() is valid. Code that took a
        // second Reader while holding one could wait forever once the pool is empty.
        store._readerFree.wait(lock, [&store] { return !store._idleReaders.empty(); });
        db = store._idleReaders.back();
        store._idleReaders.pop_back();
    }
    ~Reader() {
        {
            std::lock_guard lock(_store._readersMutex);
            _store._idleReaders.push_back(db);
        }
        _store._readerFree.notify_one();
    }

    sqlite3* db;

private:
    LevelStore& _store;
};

sqlite3* LevelStore::_open(const std::filesystem::path& path, int flags) {
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOMUTEX drops SQLite's own lock on the connection, so two threads must never use
    // one connection at once. _mutex sees to that for the writer and the pool for the readers.
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it carries the message and
        // still has to be closed.
        const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open the database " + path.string() + ": " + reason);
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

LevelStore::LevelStore(const std::filesystem::path& path) {
    // The writer opens first, because it creates the file and the tables, which a read-only
    // connection cannot do.
    _db = _open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    char* error = nullptr;
    const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") + SCHEMA;
    if (sqlite3_exec(_db, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string reason = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(_db);
        throw std::runtime_error("cannot set up the database " + path.string() + ": " + reason);
    }
    // The destructor does not run when a constructor throws, so the pooled connections and the
    // writer are closed here.
    try {
        for (int i = 0; i < READERS; ++i)
            _readers.push_back(_open(path, SQLITE_OPEN_READONLY));
    } catch (...) {
        for (sqlite3* reader : _readers)
            sqlite3_close(reader);
        sqlite3_close(_db);
        throw;
    }
    _idleReaders = _readers;
}

LevelStore::~LevelStore() {
    for (sqlite3* reader : _readers)
        sqlite3_close(reader);
    sqlite3_close(_db);
}

void LevelStore::addLevelRecord(const LevelRecordRow& row) {
    // Declared before the Transaction and so released after it, which keeps a rollback under the
    // lock.
    std::lock_guard lock(_mutex);
    Transaction transaction(_db);
    Statement(_db, "INSERT INTO level_records (received_ms, file, did_complete, all_keys, key_log, time_log, "
                   "time, time_ms, moves, rotations, deaths, user_id, user_name, level_guid) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)")
        .bind(1, nowMs())
        .bind(2, row.file)
        .bind(3, int64_t(row.didComplete))
        .bind(4, row.allKeys)
        .bind(5, row.keyLog)
        .bind(6, row.timeLog)
        .bind(7, row.time)
        .bind(8, row.timeMs)
        .bind(9, row.moves)
        .bind(10, row.rotations)
        .bind(11, row.deaths)
        .bind(12, row.userId)
        .bind(13, row.userName)
        .bind(14, row.levelGuid)
        .step();
    // A guid that names no level matches no row: the record is still stored and no play is
    // counted. Plays that were not completed count too.
    if (!row.levelGuid.empty())
        Statement(_db, "UPDATE levels SET count_played = count_played + 1 WHERE guid = ?1")
            .bind(1, row.levelGuid)
            .step();
    transaction.commit();
}

void LevelStore::addAchievement(const AchievementRow& row) {
    std::lock_guard lock(_mutex);
    Transaction transaction(_db);
    Statement(_db, "INSERT INTO achievements (received_ms, file, achievement_name, user_id) "
                   "VALUES (?1, ?2, ?3, ?4)")
        .bind(1, nowMs())
        .bind(2, row.file)
        .bind(3, row.achievementName)
        .bind(4, row.userId)
        .step();
    transaction.commit();
}

std::string LevelStore::publish(const PublishedLevel& level) {
    const std::string guid = newGuid();
    std::lock_guard lock(_mutex);
    Transaction transaction(_db);
    Statement(_db, "INSERT INTO levels (guid, timestamp, level_name, level_data, did_complete, user_id, "
                   "creator_display_name) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .bind(1, guid)
        .bind(2, nowMs())
        .bind(3, level.levelName)
        .bind(4, level.levelData)
        .bind(5, int64_t(level.didComplete))
        .bind(6, level.userId)
        .bind(7, level.creatorDisplayName)
        .step();
    transaction.commit();
    return guid;
}

std::vector<ListedLevel> LevelStore::list(SortKey key, SortOrder order, int64_t offset, int64_t count) {
    // The index follows the order of LIST_SQL: CountPlayed with Descending gives 1 * 2 + 1 = 3,
    // the last text.
    const size_t sql = size_t(key == SortKey::CountPlayed) * 2 + size_t(order == SortOrder::Descending);
    // Declared before the statement, so the statement is finalized before the connection goes back
    // to the pool for another thread.
    Reader reader(*this);
    Statement select(reader.db, LIST_SQL[sql]);
    select.bind(1, count).bind(2, offset);
    std::vector<ListedLevel> levels;
    while (select.step())
        levels.push_back({select.text(0), select.text(1), select.text(2)});
    return levels;
}

std::optional<LevelDetail> LevelStore::get(const std::string& guid) {
    Reader reader(*this);
    Statement select(reader.db,
                     "SELECT level_name, creator_display_name, guid, level_data FROM levels WHERE guid = ?1");
    select.bind(1, guid);
    if (!select.step()) return std::nullopt;
    LevelDetail detail{{select.text(0), select.text(1), select.text(2)}, select.text(3), {}, {}};
    // The first statement still rests on its row, which keeps its read transaction open, so this
    // query sees the same state of the database.
    Statement fastest(reader.db,
                      "SELECT user_name, time FROM level_records WHERE level_guid = ?1 AND did_complete = 1 "
                      "ORDER BY time_ms ASC, id ASC LIMIT 1");
    fastest.bind(1, guid);
    if (fastest.step()) {
        detail.fastestName = fastest.text(0);
        detail.fastestTime = fastest.text(1);
    }
    return detail;
}

LevelStore::Counts LevelStore::counts() {
    Reader reader(*this);
    const auto count = [&reader](const char* sql) {
        Statement select(reader.db, sql);
        return select.step() ? select.number(0) : 0;
    };
    // The values stand in the order of the Counts fields. All three have the same type, so a swap
    // would compile unnoticed.
    return {count("SELECT COUNT(*) FROM level_records"), count("SELECT COUNT(*) FROM achievements"),
            count("SELECT COUNT(*) FROM levels")};
}

} // namespace quendle_server
