/*
 * Drives the game's sharing, tracking and record-queue code over HTTP, first against the real
 * stats server and then against one that answers wrongly or not at all. Requests are only started
 * by the calls; their replies are applied while settle() polls the network and steps the frame
 * loop, so a test settles before it looks at results. Fetched levels land in the static
 * CurrentSharedLevel, which the fixture clears before and after each test. Records that cannot be
 * delivered stay in the save store, which lives in a temporary folder.
 */
#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "puffet/Achievements.h"
#include "puffet/LevelRecordQueue.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/StatsServer.h"
#include "puffet/Tracking.h"
#include "puffet/sharing/CurrentSharedLevel.h"
#include "puffet/sharing/LevelSharingProtocol.h"
#include "support/RunningStatsServer.h"
#include "support/TmxText.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

// The game's own request code against the real server on 127.0.0.1, moved on by the frame loop.
namespace {

using puffet::LevelRecord;
using puffet::LevelRecordQueue;
using puffet::StatsServer;
using puffet::Tracking;
using puffet::sharing::CurrentSharedLevel;
using puffet::sharing::LevelSharingProtocol;
using puffet::sharing::SharedLevelEntry;
using puffet::sharing::SharedLevelRecord;

// Upper bound for settle(), so a request that never ends fails the test instead of hanging it.
constexpr int MAX_STEPS = 20000;

// The shared level is static state. SetUp clears what an earlier test may have left, and TearDown
// clears what this one leaves.
void forgetSharedLevel() {
    CurrentSharedLevel::currentLevelName.clear();
    CurrentSharedLevel::currentLevelAuthor.clear();
    CurrentSharedLevel::currentLevelGUID.clear();
    CurrentSharedLevel::currentLevelData.clear();
}

// Connects the request code to a server of its own for each test, with a fresh store on both
// sides.
class SharingRoundTripTest : public testing::Test {
protected:
    void SetUp() override {
        // The override comes before the save store is opened, so the store is created in the
        // temporary folder and not in the user's own.
        platform::StorageFolder::setOverride(storage.path);
        zarn::media::SaveFile::init(puffet::SaveKeyScheme::STORE_NAME);
        StatsServer::open(server.address(), RunningStatsServer::LOGIN);
        forgetSharedLevel();
    }
    void TearDown() override {
        StatsServer::close();
        forgetSharedLevel();
        zarn::media::SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }
    // Steps the frame loop until no request is under way; the number of steps it took. Between steps
    // it lets the network catch up, as the frames of a running game would.
    int settle() {
        int steps = 0;
        while (StatsServer::pending() > 0 && steps < MAX_STEPS) {
            StatsServer::poll(5);
            runtime.step();
            ++steps;
        }
        // A non-fatal check, since a fatal one cannot be used in a function that returns a value.
        // The step count is returned even after a failure.
        EXPECT_EQ(StatsServer::pending(), 0u) << "requests still under way after " << steps << " steps";
        return steps;
    }
    // What a listing callback delivered. The reply count tells an empty page that was answered (1)
    // from a request that never got its callback (0), and would show a callback that ran twice.
    struct Page {
        std::vector<SharedLevelEntry> rows;
        bool hasNextPage = false;
        int replies = 0;
    };
    // Requests one page and waits for it. The callback writes to the local got by reference, so
    // settle() has to come before the return.
    Page listed(LevelSharingProtocol& protocol, const std::string& orderBy, int page) {
        Page got;
        protocol.listLevels(orderBy, "DESC", page, [&got](const auto& rows, bool next) {
            // The new value is built in full before it is assigned, so the old reply count is
            // still there to add to.
            got = {rows, next, got.replies + 1};
        });
        settle();
        return got;
    }
    void publishLevels(int count) {
        for (int i = 0; i < count; ++i) {
            // The number goes into both the title and the map text, so a fetched map can be
            // matched to its level.
            LevelSharingProtocol::saveLevelToServer("Level " + std::to_string(i),
                                                    smallLevelTmx(std::to_string(i)), true);
            settle(); // one at a time, so the newest is the last
        }
    }

    RunningStatsServer server;
    TempFolder storage;
    platform::Runtime runtime;
};

// Twelve levels fill one page of ten and leave two: the first page runs from Level 11 to Level 2,
// the second holds Level 1 and Level 0.
TEST_F(SharingRoundTripTest, PublishListPagesSortsGetAndPlay) {
    publishLevels(12);
    ASSERT_EQ(server.counts().levels, 12);

    LevelSharingProtocol browser;
    const Page first = listed(browser, "timestamp", 0);
    ASSERT_EQ(first.rows.size(), 10u);
    EXPECT_TRUE(first.hasNextPage);
    EXPECT_EQ(first.rows[0].levelName, "Level 11");
    EXPECT_EQ(first.rows[0].creatorDisplayName, "No User Name");
    const Page second = listed(browser, "timestamp", 1);
    ASSERT_EQ(second.rows.size(), 2u);
    EXPECT_FALSE(second.hasNextPage);
    EXPECT_EQ(second.rows[1].levelName, "Level 0");

    SharedLevelRecord shown;
    browser.viewLevel(second.rows[1].guid, [&shown](const SharedLevelRecord& level) { shown = level; });
    settle();
    EXPECT_EQ(CurrentSharedLevel::currentLevelName, "Level 0");
    EXPECT_EQ(CurrentSharedLevel::currentLevelAuthor, "No User Name");
    EXPECT_EQ(CurrentSharedLevel::currentLevelGUID, second.rows[1].guid);
    EXPECT_EQ(CurrentSharedLevel::currentLevelData, smallLevelTmx("0"));
    // Without any completion the line has no rank and no time, and a fixed text in place of the
    // name.
    EXPECT_EQ(shown.fastestLine(), (SharedLevelRecord::FastestLine{"", "NOT COMPLETED", ""}));

    // Played from the browser and won: the record names the shared level, which becomes the most played.
    Tracking::recordLevelToServer({"PuffetMaker_No User Name_Level 0", true, "UP,", "100,", "0:07.25", 1, 0});
    settle();
    // Level 0 is the oldest and was last when sorted by time. Its one play against none for the
    // others brings it to the top.
    EXPECT_EQ(listed(browser, "countPlayed", 0).rows[0].levelName, "Level 0");
    browser.viewLevel(CurrentSharedLevel::currentLevelGUID,
                      [&shown](const SharedLevelRecord& level) { shown = level; });
    settle();
    // The same level that showed "NOT COMPLETED" now has a first place with the time just sent.
    EXPECT_EQ(shown.fastestLine(), (SharedLevelRecord::FastestLine{"1", "No User Name", "0:07.25"}));
}

TEST_F(SharingRoundTripTest, OnlyTheLatestRequestsReplyIsApplied) {
    publishLevels(3);
    LevelSharingProtocol browser;
    int staleReplies = 0;
    // Not settled on purpose: this request is still under way when listed() starts the next one on
    // the same browser, which makes it stale.
    browser.listLevels("timestamp", "DESC", 5, [&](const auto&, bool) { ++staleReplies; });
    const Page latest = listed(browser, "timestamp", 0);
    EXPECT_EQ(staleReplies, 0);
    EXPECT_EQ(latest.replies, 1);
    ASSERT_EQ(latest.rows.size(), 3u);

    // Two views in a row without settling. The guids differ, so the current guid shows which of
    // the two replies was applied.
    browser.viewLevel(latest.rows[2].guid, {});
    browser.viewLevel(latest.rows[0].guid, {});
    settle();
    EXPECT_EQ(CurrentSharedLevel::currentLevelGUID, latest.rows[0].guid);

    // A reply reaching a browser that was left changes nothing.
    {
        // The scope destroys this browser while its request is still pending, so the reply comes
        // after its owner is gone. The guid differs from the current one, so an applied reply
        // would show.
        LevelSharingProtocol left;
        left.viewLevel(latest.rows[1].guid, {});
    }
    settle();
    EXPECT_EQ(CurrentSharedLevel::currentLevelGUID, latest.rows[0].guid);
}

TEST_F(SharingRoundTripTest, AWrongLoginOrADownServerChangesNothing) {
    publishLevels(1);
    LevelSharingProtocol browser;
    const Page page = listed(browser, "timestamp", 0);
    ASSERT_EQ(page.rows.size(), 1u);
    browser.viewLevel(page.rows[0].guid, {});
    settle();
    const std::string kept = CurrentSharedLevel::currentLevelGUID;

    // Opening again replaces the login for the requests that follow, while the shared level
    // fetched before stays in place.
    StatsServer::open(server.address(), {RunningStatsServer::LOGIN.user, "wrong"});
    LevelSharingProtocol refused;
    // A refused request never calls the callback, so the reply count stays 0.
    EXPECT_EQ(listed(refused, "timestamp", 0).replies, 0);
    LevelSharingProtocol::saveLevelToServer("Sneaky", smallLevelTmx(), true);
    settle();
    // Still the one level published at the start: the upload with the wrong password stored
    // nothing.
    EXPECT_EQ(server.counts().levels, 1);

    // Taken before the server stops, so the client has the right address and login and only the
    // connection can fail.
    const std::string address = server.address();
    server.stop();
    StatsServer::open(address, RunningStatsServer::LOGIN);
    LevelSharingProtocol offline;
    // The request names the level already shown, and its callback fails the test if it ever runs.
    offline.viewLevel(kept,
                      [](const SharedLevelRecord&) { ADD_FAILURE() << "no reply from a stopped server"; });
    settle();
    EXPECT_EQ(CurrentSharedLevel::currentLevelGUID, kept);
}

TEST_F(SharingRoundTripTest, ARecordTheServerMissedIsKeptAndSentLater) {
    const std::string address = server.address();
    server.stop();
    StatsServer::open(address, RunningStatsServer::LOGIN);
    // The server is down, so this record cannot be delivered and ends up in the queue.
    Tracking::recordLevelToServer({"world1_level03", true, "UP,", "100,", "0:01.00", 1, 0});
    settle();
    ASSERT_EQ(LevelRecordQueue::kept().size(), 1u);

    // Bounded: the oldest go first.
    for (size_t i = 0; i < LevelRecordQueue::MAX_RECORDS + 2; ++i)
        Tracking::recordLevelToServer({"world1_level04", false, "", "", "0:00.00", 0, 0});
    settle();
    const auto kept = LevelRecordQueue::kept();
    ASSERT_EQ(kept.size(), LevelRecordQueue::MAX_RECORDS);
    // The first field of the oldest record is its level name, which shows that world1_level03 is
    // gone.
    EXPECT_EQ(kept.front().front().second, "world1_level04");

    // The kept records survive in the save store and go out once the server answers again.
    zarn::media::SaveFile::init(puffet::SaveKeyScheme::STORE_NAME);
    server.restart();
    // The address is asked for again after the restart and not taken from the copy made before it.
    StatsServer::open(server.address(), RunningStatsServer::LOGIN);
    LevelRecordQueue::flush();
    settle();
    // The server starts this part without any record, so the count proves that each kept one
    // arrived once.
    EXPECT_EQ(server.counts().levelRecords, int64_t(LevelRecordQueue::MAX_RECORDS));
    EXPECT_TRUE(LevelRecordQueue::kept().empty());
}

TEST_F(SharingRoundTripTest, TheBadWordCheckHearsTheServersAnswer) {
    std::vector<std::pair<std::string, bool>> answers;
    // The word is a pointer to a string literal, so the copy in the callback stays valid however
    // late the answer comes.
    for (const char* word : {"castle", "Rude"})
        Tracking::isBadWord(word,
                            [&answers, word](bool acceptable) { answers.emplace_back(word, acceptable); });
    settle();
    // The two answers may come in either order. Sorting makes the comparison stable, with "Rude"
    // first because capitals sort before small letters.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"Rude", false}, {"castle", true}}));
}

// Servers that answer wrongly: each keeps the level shown before, and every step of the frame loop
// runs while the request is under way.
class HostileServerTest : public SharingRoundTripTest {
protected:
    // The base opens the client on the real server; each test then opens it again on this one. The
    // first part of the path picks the kind of bad answer, and the client's own get_level.php
    // follows it.
    void SetUp() override {
        SharingRoundTripTest::SetUp();
        // JSON that breaks off in the middle of an object.
        hostile.Post("/garbage/get_level.php", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("[{\"levelName\": 3", "application/json");
        });
        // Valid JSON, but with a null guid and without the other fields.
        hostile.Post("/missing_fields/get_level.php",
                     [](const httplib::Request&, httplib::Response& response) {
                         response.set_content(R"([{"levelName": "x", "guid": null}])", "application/json");
                     });
        // All the fields are there with the right types, but the level data is no map, so only a
        // look into the data can refuse it.
        hostile.Post("/not_a_level/get_level.php", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                R"([{"levelName":"x","creatorDisplayName":"y","guid":"g","levelData":"<nomap",)"
                R"("fastestName":"","fastestTime":""}])",
                "application/json");
        });
        // 50 MiB of opening brackets: a very large body that would also nest without end if it
        // were parsed.
        hostile.Post("/huge/get_level.php", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(50 * 1024 * 1024, '['), "application/json");
        });
        // Holds the reply back until TearDown sets the flag. The predicate covers spurious wakeups
        // and a flag set before the wait began, and the 20 seconds bound the wait if nobody sets
        // it.
        hostile.Post("/silent/get_level.php", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(20), [this] { return release; });
            response.set_content("[]", "application/json");
        });
        // The system picks a free port, so parallel runs do not collide. Listening blocks, hence
        // the thread, and the loop waits until the server runs before a test can call it.
        port = hostile.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { hostile.listen_after_bind(); });
        while (!hostile.is_running())
            std::this_thread::yield();
        // Known values that a wrongly applied reply would overwrite.
        CurrentSharedLevel::currentLevelName = "Before";
        CurrentSharedLevel::currentLevelGUID = "before";
    }
    // The order matters: a handler still waiting in /silent must be released first, or stopping
    // the server would have to wait for it. The thread is joined before the base fixture is taken
    // down.
    void TearDown() override {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        StatsServer::close();
        hostile.stop();
        thread.join();
        SharingRoundTripTest::TearDown();
    }

    httplib::Server hostile;
    int port = 0;
    // Must be joined before it is destroyed, as destroying a joinable std::thread ends the
    // process.
    std::thread thread;
    std::mutex mutex;
    // Used with the mutex and the release flag: the flag is changed under the mutex, so a waiting
    // handler cannot miss the change between its check and its sleep.
    std::condition_variable released;
    bool release = false;
};

TEST_F(HostileServerTest, AMalformedOrOversizedReplyKeepsTheLevelShownBefore) {
    for (const char* kind : {"garbage", "missing_fields", "not_a_level", "huge"}) {
        StatsServer::open("http://127.0.0.1:" + std::to_string(port) + "/" + kind, RunningStatsServer::LOGIN);
        LevelSharingProtocol browser;
        browser.viewLevel("any",
                          [kind](const SharedLevelRecord&) { ADD_FAILURE() << kind << " was applied"; });
        const int64_t stepsBefore = runtime.clock.steps;
        const int steps = settle();
        // The clock must have gained exactly one step for each round of settle(), so no frame was
        // lost while the reply was handled.
        EXPECT_EQ(runtime.clock.steps - stepsBefore, steps) << kind;
        EXPECT_EQ(CurrentSharedLevel::currentLevelName, "Before") << kind;
        EXPECT_EQ(CurrentSharedLevel::currentLevelGUID, "before") << kind;
    }
}

TEST_F(HostileServerTest, AServerThatNeverAnswersHoldsNoFrame) {
    StatsServer::open("http://127.0.0.1:" + std::to_string(port) + "/silent", RunningStatsServer::LOGIN);
    LevelSharingProtocol browser;
    browser.viewLevel("any", {});
    const int64_t stepsBefore = runtime.clock.steps;
    // Steps the frames without polling or settling, because the request is not meant to finish.
    // The handler is still waiting, so one request stays pending.
    for (int step = 0; step < 600; ++step)
        runtime.step();
    EXPECT_EQ(runtime.clock.steps - stepsBefore, 600) << "ten seconds of frames went on";
    EXPECT_EQ(StatsServer::pending(), 1u);
    EXPECT_EQ(CurrentSharedLevel::currentLevelName, "Before");
}

} // namespace
