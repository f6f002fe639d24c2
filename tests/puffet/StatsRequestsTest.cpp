/*
 * Checks the requests that report levels and achievements, using a real HTTP server on the
 * loopback address. Tracking and Achievements hand records to StatsServer, which holds them as
 * pending until polling carries them out; the tests then read what the server accepted. A test
 * must therefore wait with sent() before it looks at the server. The address, user id, key log and
 * death count are shared statics, set before each test and put back after it.
 */
#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "platform/TempFolder.h"
#include "puffet/Achievements.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/StatsServer.h"
#include "puffet/Tracking.h"
#include "puffet/levelpacks/QuendleFinal.h"
#include "puffet/sharing/CurrentSharedLevel.h"
#include "support/LoopbackServer.h"
#include "zarn2D/ObjectRegistry.h"
#include "zarn2D/ZarnGame.h"

#include <gtest/gtest.h>

using puffet::Achievements;
using puffet::LevelRecord;
using puffet::StatsServer;
using puffet::Tracking;
using zarn::media::SaveFile;

namespace {

using Params = std::multimap<std::string, std::string>;

const platform::HttpLogin LOGIN = {"player", "s3cret"};

class StatsRequestsTest : public testing::Test {
protected:
    void SetUp() override {
        platform::StorageFolder::setOverride(temp.path);
        SaveFile::init(puffet::SaveKeyScheme::STORE_NAME);
        // The server picks its own address, so the URL is asked of it. Tests that need another
        // address call open again.
        StatsServer::open(server.url("/stats"), LOGIN);
        Achievements::userId = "Android User";
        Tracking::keyLogCheck.clear();
        Tracking::deathsThisLevel = 0;
    }
    void TearDown() override {
        StatsServer::close();
        // Achievements holds a plain pointer to the controller, so it is unbound before the
        // fixture's game is destroyed.
        Achievements::bind(nullptr);
        Achievements::userId = "No Steam ID";
        Tracking::keyLogCheck.clear();
        Tracking::deathsThisLevel = 0;
        SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }

    // Polls with a short wait until every request has ended; false if that takes too long.
    static bool sent() {
        // The limit of 500 rounds makes a stuck request fail the test instead of hanging it. True
        // means only that the requests ended, not that they succeeded, so callers also check
        // accepted().
        for (int round = 0; round < 500 && StatsServer::pending() > 0; ++round)
            StatsServer::poll(20);
        return StatsServer::pending() == 0;
    }
    // The controller at a position of the main pack.
    void bindAt(int world, int level) {
        game.setCurrentGame(&puffet::levelpacks::QuendleFinal::pack());
        game.setCurrentWorld(world);
        game.setCurrentLevel(level);
        Achievements::bind(&game);
    }

    TempFolder temp;
    LoopbackServer server;
    // Members are built in the order of declaration: the game needs the registry, and the
    // reference needs the game.
    zarn::ObjectRegistry registry;
    std::shared_ptr<zarn::ZarnGame> core = std::make_shared<zarn::ZarnGame>(registry);
    zarn::ZarnGame& game = *core;
};

TEST_F(StatsRequestsTest, ALevelRecordPostsEveryFieldFormEncoded) {
    // The key letters and the death count are not part of the record; they are taken from Tracking
    // when it is posted.
    Tracking::keyLogCheck = "uAl";
    Tracking::deathsThisLevel = 2;
    Tracking::recordLevelToServer({"world2_level07", true, "UP,A,LEFT,", "100,250,900,", "0:03.05", 2, 1});
    ASSERT_TRUE(sent());
    ASSERT_EQ(server.accepted().size(), 1u);
    const LoopbackServer::Received got = server.accepted()[0];
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.path, "/stats/record_level.php");
    EXPECT_EQ(got.contentType, "application/x-www-form-urlencoded");
    // Comparing the whole multimap also catches an extra or repeated field, which single lookups
    // would miss.
    EXPECT_EQ(got.params, (Params{{"file", "world2_level07"},
                                  {"didComplete", "true"},
                                  {"allKeys", "uAl"},
                                  {"keyLog", "UP,A,LEFT,"},
                                  {"timeLog", "100,250,900,"},
                                  {"time", "0:03.05"},
                                  {"moves", "2"},
                                  {"rotations", "1"},
                                  {"deaths", "2"},
                                  {"userID", "Android User"},
                                  {"userName", "No User Name"}}));
}

TEST_F(StatsRequestsTest, ASkippedSharedLevelCarriesItsIdentifier) {
    // The name holds a space, "&", "%" and "=", and the identifier a "+". Each has a meaning in
    // form encoding, so they arrive unchanged only if they were escaped.
    const LevelRecord skipped{"PuffetMaker_Ann & Bo_50% off=yes", false, "", "", "0:00.00", 0, 0};
    puffet::sharing::CurrentSharedLevel::currentLevelGUID = "guid-7+8";
    Tracking::recordLevelToServer(skipped);
    // Cleared before the request is polled, so the identifier must already have been copied into
    // it when the level was recorded.
    puffet::sharing::CurrentSharedLevel::currentLevelGUID.clear();
    ASSERT_TRUE(sent());
    ASSERT_EQ(server.accepted().size(), 1u);
    const Params got = server.accepted()[0].params;
    EXPECT_EQ(got.find("file")->second, "PuffetMaker_Ann & Bo_50% off=yes");
    EXPECT_EQ(got.find("didComplete")->second, "false");
    EXPECT_EQ(got.find("keyLog")->second, "");
    EXPECT_EQ(got.count("puffetMakerGUID"), 1u);
    EXPECT_EQ(got.find("puffetMakerGUID")->second, "guid-7+8");
    // The eleven fields of an ordinary level record plus puffetMakerGUID.
    EXPECT_EQ(got.size(), 12u);
}

TEST_F(StatsRequestsTest, AHiddenSequenceStoresAndPostsItsAchievement) {
    // SEQUENCE_3 is earned only at world 2, level 9. Binding the controller is the only
    // preparation made here for logKey to find the position and report the achievement.
    bindAt(2, 9);
    for (const char* turn : {"W", "S", "W", "S", "W", "S"})
        Tracking::logKey(turn);
    EXPECT_TRUE(Achievements::getAchievement("SEQUENCE_3"));
    ASSERT_TRUE(sent());
    ASSERT_EQ(server.accepted().size(), 1u);
    EXPECT_EQ(server.accepted()[0].path, "/stats/record_achievement.php");
    EXPECT_EQ(server.accepted()[0].params, (Params{{"file", game.currentLevelName()},
                                                   {"achievementName", "SEQUENCE_3"},
                                                   {"userID", "Android User"}}));
    EXPECT_FALSE(game.currentLevelName().empty());
}

TEST_F(StatsRequestsTest, AnAchievementIsPostedWhenFirstEarnedOnly) {
    bindAt(0, 0);
    // The first call stores the achievement; the next four find it stored and post nothing.
    for (int i = 0; i < 5; ++i)
        Achievements::setAchievement("KILL_AN_ENEMY_WITH_A_LASER");
    ASSERT_TRUE(sent());
    EXPECT_EQ(server.accepted().size(), 1u);
    EXPECT_TRUE(Achievements::getAchievement("KILL_AN_ENEMY_WITH_A_LASER"));
}

TEST_F(StatsRequestsTest, WithoutACurrentPackAnAchievementIsOnlyStored) {
    Achievements::setAchievement("SEQUENCE_2"); // no controller
    Achievements::bind(&game);                  // a controller with no pack
    Achievements::setAchievement("SEQUENCE_4");
    // A request would be pending as soon as it was recorded, so no polling is needed to see that
    // there is none.
    EXPECT_EQ(StatsServer::pending(), 0u);
    EXPECT_TRUE(Achievements::getAchievement("SEQUENCE_2"));
    EXPECT_TRUE(Achievements::getAchievement("SEQUENCE_4"));
}

TEST_F(StatsRequestsTest, NoAddressSendsNothing) {
    StatsServer::open("", LOGIN);
    Tracking::recordAchievementToServer("world1_level01", "SEQUENCE_1");
    EXPECT_EQ(StatsServer::pending(), 0u);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(StatsRequestsTest, AnUnreachableServerIsQuiet) {
    // The connection fails, and the request must still leave the pending list, or the game would
    // go on waiting for it.
    StatsServer::open("http://127.0.0.1:1", LOGIN);
    Tracking::recordAchievementToServer("world1_level01", "SEQUENCE_1");
    EXPECT_TRUE(sent());
}

TEST_F(StatsRequestsTest, TheRuntimesStepsCarryTheRequests) {
    platform::Runtime runtime;
    StatsServer::open(server.url("/stats"), LOGIN);
    // Without arguments, both the level and the achievement are sent as "Unknown".
    Tracking::recordAchievementToServer();
    // Nothing here calls poll: stepping the runtime has to move the request along. The step limit
    // keeps a stalled request from looping forever.
    for (int step = 0; step < 20000 && StatsServer::pending() > 0; ++step)
        runtime.step();
    ASSERT_EQ(server.accepted().size(), 1u);
    EXPECT_EQ(server.accepted()[0].params.find("file")->second, "Unknown");
    EXPECT_EQ(server.accepted()[0].params.find("achievementName")->second, "Unknown");
}

} // namespace
