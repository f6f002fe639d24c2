#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "puffet/Main.h"
#include "puffet/StatsServer.h"
#include "support/RunningStatsServer.h"
#include "zarn2D/events/EventManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

// The whole game headless on the real content, started with the server's address and login: what a
// player's run sends.
namespace {

using namespace puffet;

class GameReportsTest : public testing::Test {
protected:
    void SetUp() override {
        platform::StorageFolder::setOverride(storage.path);
        Assets::dataFolder = QUENDLE_DATA_DIR;
        Config::statsServer = server.address();
        Config::statsServerLogin = RunningStatsServer::LOGIN;
        game = std::make_shared<Main>(runtime);
        runtime.stage->addChild(game);
        if (!Assets::spriteSheet_src || !Assets::tm) GTEST_SKIP() << "the sprite sheets are not built";
        game->start();
        runtime.advance(200);
    }
    void TearDown() override {
        if (game) runtime.stage->removeChild(*game);
        game.reset();
        Config::statsServer.clear();
        Config::statsServerLogin = {};
        zarn::EventManager::clear();
        zarn::media::SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }
    void settle() {
        for (int step = 0; step < 20000 && StatsServer::pending() > 0; ++step) {
            StatsServer::poll(5);
            runtime.step();
        }
        ASSERT_EQ(StatsServer::pending(), 0u);
    }
    // Every level record the server stored, as column=value texts.
    std::vector<std::map<std::string, std::string>> storedRecords() {
        sqlite3* db = nullptr;
        sqlite3_open_v2((server.folder.path / "quendle.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::vector<std::map<std::string, std::string>> rows;
        sqlite3_exec(
            db, "SELECT * FROM level_records ORDER BY id",
            [](void* out, int columns, char** values, char** names) {
                auto& row = static_cast<decltype(rows)*>(out)->emplace_back();
                for (int i = 0; i < columns; ++i)
                    row[names[i]] = values[i] ? values[i] : "";
                return 0;
            },
            &rows, nullptr);
        sqlite3_close(db);
        return rows;
    }

    RunningStatsServer server;
    TempFolder storage;
    platform::Runtime runtime;
    std::shared_ptr<Main> game;
};

TEST_F(GameReportsTest, AWonLevelPostsItsRecordWithEveryField) {
    game->loadLevel(Config::games.front(), 0, 0);
    runtime.advance(4000);
    // The recorded solution of world 1, level 1.
    const std::pair<int, int64_t> moves[] = {{39, 0}, {38, 2000}, {37, 483}, {38, 234}, {37, 150}};
    for (const auto& [key, wait] : moves) {
        runtime.advance(wait);
        runtime.injectKeyDown(key);
        runtime.step();
        runtime.injectKeyUp(key);
    }
    runtime.advance(3000);
    settle();
    const auto records = storedRecords();
    ASSERT_EQ(records.size(), 1u);
    const auto& record = records[0];
    EXPECT_EQ(record.at("file"), game->currentLevelName());
    EXPECT_EQ(record.at("did_complete"), "1");
    EXPECT_EQ(record.at("key_log"), "RIGHT,UP,LEFT,UP,LEFT,");
    EXPECT_EQ(record.at("all_keys"), "rulul");
    EXPECT_EQ(std::count(record.at("time_log").begin(), record.at("time_log").end(), ','), 5);
    EXPECT_NE(record.at("time"), "");
    EXPECT_EQ(record.at("moves"), "5");
    EXPECT_EQ(record.at("rotations"), "0");
    EXPECT_EQ(record.at("deaths"), "0");
    EXPECT_EQ(record.at("user_id"), "Android User");
    EXPECT_EQ(record.at("user_name"), "No User Name");
    EXPECT_EQ(record.at("level_guid"), "");
    // A win without a turn earns its achievement, reported once.
    EXPECT_EQ(server.counts().achievements, 1);
}

} // namespace
