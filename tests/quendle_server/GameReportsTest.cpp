/*
 * Plays the game headless against a running stats server and checks what arrives there, both
 * through the server's counts and by reading its database file. The fixture points the game's
 * static settings at temporary storage and the server, then builds and starts the game. A test
 * plays the recorded solution, settles until no request is pending, and only then reads the stored
 * rows. One test wins a built-in level. The other publishes a level, fetches it back and plays
 * that copy, so the shared-level state links the fetch to the record.
 */
#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "platform/WholeFile.h"
#include "puffet/Achievements.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "puffet/Main.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/StatsServer.h"
#include "puffet/levelpacks/QuendleFinal_PuffetMaker.h"
#include "puffet/sharing/CurrentSharedLevel.h"
#include "puffet/sharing/LevelSharingProtocol.h"
#include "support/RecordedSolution.h"
#include "support/RunningStatsServer.h"
#include "zarn2D/events/EventManager.h"

#include <cctype>
#include <gtest/gtest.h>
#include <sqlite3.h>

// The whole game headless on the real content, started with the server's address and login: what a
// player's run sends.
namespace {

using namespace puffet;

class GameReportsTest : public testing::Test {
protected:
    void SetUp() override {
        // The storage override, data folder and server settings are static, so they are in place
        // before Main is built and started.
        platform::StorageFolder::setOverride(storage.path);
        Assets::dataFolder = QUENDLE_DATA_DIR;
        Config::statsServer = server.address();
        Config::statsServerLogin = RunningStatsServer::LOGIN;
        game = std::make_shared<Main>(runtime);
        runtime.stage->addChild(game);
        // The skip returns from SetUp before start(), but TearDown still runs, so the game is
        // already on the stage for TearDown to remove.
        if (!Assets::spriteSheet_src || !Assets::tm) GTEST_SKIP() << "the sprite sheets are not built";
        game->start();
        runtime.advance(200);
    }
    void TearDown() override {
        // The pointer is null if Main could not be constructed, and then there is no child to
        // remove.
        if (game) runtime.stage->removeChild(*game);
        game.reset();
        // Static settings and the shared level outlive the fixture. Left set, they would carry
        // over into the next test of the same process.
        Config::statsServer.clear();
        Config::statsServerLogin = {};
        sharing::CurrentSharedLevel::currentLevelName.clear();
        sharing::CurrentSharedLevel::currentLevelAuthor.clear();
        sharing::CurrentSharedLevel::currentLevelGUID.clear();
        sharing::CurrentSharedLevel::currentLevelData.clear();
        zarn::EventManager::clear();
        zarn::media::SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }
    // The recorded solution of world 1, level 1, from its start card on.
    void solveFirstLevel() {
        runtime.advance(4000);
        pressRecordedSolution(runtime, "world1_level01");
        runtime.advance(3000);
    }
    void settle() {
        // Each round lets the network work and then runs one frame. The bound turns a request that
        // never ends into a failure instead of a hang.
        for (int step = 0; step < 20000 && StatsServer::pending() > 0; ++step) {
            StatsServer::poll(5);
            runtime.step();
        }
        // A fatal assertion in a helper leaves only the helper, so the test body goes on after a
        // failure here.
        ASSERT_EQ(StatsServer::pending(), 0u);
    }
    // Every level record the server stored, as column=value texts.
    std::vector<std::map<std::string, std::string>> storedRecords() {
        // Opened read-only because the server is still running on the same file. If the open or
        // the query fails, no row is added and the size check in the test fails.
        sqlite3* db = nullptr;
        sqlite3_open_v2((server.folder.path / "quendle.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::vector<std::map<std::string, std::string>> rows;
        // SQLite takes a plain function pointer, so the lambda captures nothing and gets the rows
        // through the void pointer. It runs once for each row.
        sqlite3_exec(
            db, "SELECT * FROM level_records ORDER BY id",
            [](void* out, int columns, char** values, char** names) {
                auto& row = static_cast<decltype(rows)*>(out)->emplace_back();
                // SQL NULL comes as a null pointer and is stored as an empty text, so an expected
                // "" matches both NULL and an empty column.
                for (int i = 0; i < columns; ++i)
                    row[names[i]] = values[i] ? values[i] : "";
                // Any other value would make SQLite abort the query.
                return 0;
            },
            &rows, nullptr);
        sqlite3_close(db);
        return rows;
    }

    // Members are destroyed in reverse order, so the runtime goes before the storage folder and
    // the server it was used with.
    RunningStatsServer server;
    TempFolder storage;
    platform::Runtime runtime;
    std::shared_ptr<Main> game;
};

TEST_F(GameReportsTest, AWonLevelPostsItsRecordWithEveryField) {
    // World 1 is complete already (the end panel tests it).
    for (int level = 0; level < SaveKeyScheme::LEVELS_PER_WORLD; ++level)
        SaveKeyScheme::markLevel(SaveKeyScheme::MAIN_PACK_KEY, 0, level, SaveKeyScheme::COMPLETE);
    // Loaded after the marking above, so the win happens in a world whose levels are already
    // complete.
    game->loadLevel(Config::games.front(), 0, 0);
    solveFirstLevel();
    settle();
    const auto records = storedRecords();
    ASSERT_EQ(records.size(), 1u);
    const auto& record = records[0];
    EXPECT_EQ(record.at("file"), game->currentLevelName());
    EXPECT_EQ(record.at("did_complete"), "1");
    // Level 1 takes no turn: every entry is an arrow, logged by its word and checked by its initial.
    const auto moves = recordedMoves("world1_level01");
    // The expected texts are built from the recording itself: the moves UP and LEFT would give
    // "UP,LEFT," and "ul".
    std::string keyLog, allKeys;
    for (const auto& move : moves) {
        const std::string word = puffet::PuffetPlaybackRecording::entry(move.keyCode);
        keyLog += word + ",";
        // The cast matters because tolower is undefined for negative char values.
        allKeys += char(std::tolower(static_cast<unsigned char>(word[0])));
    }
    EXPECT_EQ(record.at("key_log"), keyLog);
    EXPECT_EQ(record.at("all_keys"), allKeys);
    // Each time is followed by a comma, as in the key log, so the commas count the entries.
    EXPECT_EQ(size_t(std::count(record.at("time_log").begin(), record.at("time_log").end(), ',')),
              moves.size());
    EXPECT_NE(record.at("time"), "");
    EXPECT_EQ(record.at("moves"), std::to_string(moves.size()));
    EXPECT_EQ(record.at("rotations"), "0");
    EXPECT_EQ(record.at("deaths"), "0");
    EXPECT_EQ(record.at("user_id"), "Android User");
    EXPECT_EQ(record.at("user_name"), "No User Name");
    EXPECT_EQ(record.at("level_guid"), "");
    // A win without a turn and the completed world: each reported once, however often the end panel
    // tests them again.
    EXPECT_EQ(server.counts().achievements, 2);
    game->showOverlay("end");
    settle();
    EXPECT_EQ(server.counts().achievements, 2);
    EXPECT_TRUE(Achievements::getAchievement("COMPLETED_WORLD_1"));
}

TEST_F(GameReportsTest, ALevelPublishedListedFetchedAndPlayedFromTheBrowserIsReportedByItsName) {
    const auto tmx =
        platform::WholeFile::read(std::filesystem::path(QUENDLE_DATA_DIR) / "levels/world1_level01.tmx");
    ASSERT_TRUE(tmx);
    // Publishes the map of world 1, level 1 under a new name, so the recorded solution of that
    // level also solves the shared copy.
    sharing::LevelSharingProtocol::saveLevelToServer("First Steps", *tmx, true);
    settle();
    ASSERT_EQ(server.counts().levels, 1);

    sharing::LevelSharingProtocol browser;
    std::vector<sharing::SharedLevelEntry> rows;
    // The callback fills rows during settle(), so rows may not be read before that.
    browser.listLevels("timestamp", "DESC", 0, [&rows](const auto& listed, bool) { rows = listed; });
    settle();
    ASSERT_EQ(rows.size(), 1u);
    // No callback is needed here: the fetched level is read from CurrentSharedLevel.
    browser.viewLevel(rows[0].guid, {});
    settle();
    ASSERT_EQ(sharing::CurrentSharedLevel::currentLevelName, "First Steps");

    // What the browser's play does.
    game->setReturnToScreen("browser");
    game->setCurrentGame(&levelpacks::QuendleFinal_PuffetMaker::pack());
    game->setCurrentWorld(0);
    game->setCurrentLevel(0);
    game->showLevelFromXML(sharing::CurrentSharedLevel::currentLevelData, "loadedlevel", "tmx");
    solveFirstLevel();
    settle();
    const auto records = storedRecords();
    ASSERT_EQ(records.size(), 1u);
    // The name is built from three parts: "PuffetMaker", the author "No User Name" and the title
    // "First Steps", joined by underscores.
    EXPECT_EQ(records[0].at("file"), "PuffetMaker_No User Name_First Steps");
    EXPECT_EQ(records[0].at("level_guid"), rows[0].guid);

    // Fetched again after the win: the single completion now stands as the fastest, with the time
    // the record holds.
    sharing::SharedLevelRecord shown;
    browser.viewLevel(rows[0].guid, [&shown](const sharing::SharedLevelRecord& level) { shown = level; });
    settle();
    EXPECT_EQ(shown.fastestLine().rank, "1");
    EXPECT_EQ(shown.fastestLine().time, records[0].at("time"));
}

} // namespace
