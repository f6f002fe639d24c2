/*
 * Tests the stats server through plain HTTP requests, without any game code. The helpers build and
 * post the forms the game would send, and the tests compare the replies with the server's own
 * counts or with a second store opened on the same database. The first tests cover storing,
 * listing and fetching; a table of refused requests then checks that each gets its status and that
 * the counts do not change. The last ones cover durability, the need for a login and the reading
 * of clock times.
 */
#include "server/FormFields.h"
#include "server/LevelStore.h"
#include "support/RunningStatsServer.h"
#include "support/TmxText.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

// The server on its own, spoken to as any HTTP client would: every endpoint, its checks and its store.
namespace {

using Params = httplib::Params;
using Counts = quendle_server::LevelStore::Counts;

// Each test gets its own server, so counts start from nothing and the order of levels depends only
// on the test.
class StatsServiceTest : public testing::Test {
protected:
    // Sends the parameters as a form, with a new client each time, so no login carries over from
    // one call to the next. The result is empty if the connection fails, which is not the same as
    // an error status.
    httplib::Result post(const std::string& path, const Params& params, bool withLogin = true) {
        httplib::Client client("127.0.0.1", server.service->port());
        if (withLogin)
            client.set_basic_auth(RunningStatsServer::LOGIN.user, RunningStatsServer::LOGIN.password);
        return client.Post(("/" + path).c_str(), params);
    }
    // Uploads a small level and returns the guid the server gave it. The name also goes into the
    // map, so the stored data can be checked against it.
    std::string publish(const std::string& name, const std::string& author = "Ann") {
        const auto result = post("upload_level.php", {{"levelName", name},
                                                      {"levelData", smallLevelTmx(name)},
                                                      {"didComplete", "true"},
                                                      {"userID", "Android User"},
                                                      {"userName", author}});
        EXPECT_EQ(result->status, 200) << result->body;
        return nlohmann::json::parse(result->body).at("guid").get<std::string>();
    }
    // The offset counts rows and not pages: 10 asks for the second page.
    nlohmann::json list(const std::string& query, int offset, const std::string& order = "DESC") {
        const auto result =
            post("list_levels.php", {{"query", query}, {"order", order}, {"offset", std::to_string(offset)}});
        EXPECT_EQ(result->status, 200) << result->body;
        return nlohmann::json::parse(result->body);
    }
    // A completed record whose fields agree with each other: two arrows and one turn make 2 moves,
    // 1 rotation, three log entries and the keys "uAl". Tests replace single fields to make it
    // invalid.
    static Params levelRecord(const std::string& file, const std::string& time, const std::string& guid,
                              const std::string& user = "Bo") {
        return {{"file", file},        {"didComplete", "true"},
                {"allKeys", "uAl"},    {"keyLog", "UP,A,LEFT,"},
                {"timeLog", "1,2,3,"}, {"time", time},
                {"moves", "2"},        {"rotations", "1"},
                {"deaths", "0"},       {"userID", "Android User"},
                {"userName", user},    {"puffetMakerGUID", guid}};
    }

    RunningStatsServer server;
};

TEST_F(StatsServiceTest, TheGamesRequestsAreStoredAndAnswered) {
    EXPECT_EQ(post("record_level.php", levelRecord("world1_level01", "0:03.05", ""))->body, "OK");
    EXPECT_EQ(
        post("record_achievement.php",
             {{"file", "world1_level01"}, {"achievementName", "SEQUENCE_1"}, {"userID", "Android User"}})
            ->body,
        "OK");
    EXPECT_EQ(post("is_bad_word.php", {{"word", "hello there"}})->body, "OK");
    // Found in spite of the capitals and the exclamation mark. The next word contains the same
    // letters inside a longer one and passes.
    EXPECT_EQ(post("is_bad_word.php", {{"word", "so RUDE!"}})->body, "BAD");
    EXPECT_EQ(post("is_bad_word.php", {{"word", "prudent"}})->body, "OK") << "whole words only";
    const std::string guid = publish("Tower");
    // The guid's length is fixed, which the test of an unknown guid further down relies on.
    EXPECT_EQ(guid.size(), 32u);
    // A map of 200 KB, well past what form readers often stop at.
    const auto large = post("upload_level.php", {{"levelName", "Large"},
                                                 {"levelData", smallLevelTmx(std::string(200 * 1024, 'p'))},
                                                 {"didComplete", "true"},
                                                 {"userID", "u"},
                                                 {"userName", "Ann"}});
    EXPECT_EQ(large->status, 200) << large->body;
    const Counts counts = server.counts();
    EXPECT_EQ(counts.levelRecords, 1);
    EXPECT_EQ(counts.achievements, 1);
    // The two uploads, "Tower" and "Large".
    EXPECT_EQ(counts.levels, 2);
}

TEST_F(StatsServiceTest, ListsPagesOfTenNewestOrMostPlayedFirst) {
    // Filled in order of publishing, so the index is the level's number and the last one is the
    // newest.
    std::vector<std::string> guids;
    for (int i = 0; i < 12; ++i)
        guids.push_back(publish("Level " + std::to_string(i)));
    // Level 3 played twice, level 7 once.
    for (const auto& [level, plays] : {std::pair{3, 2}, std::pair{7, 1}})
        for (int play = 0; play < plays; ++play)
            post("record_level.php", levelRecord("PuffetMaker_Ann_x", "0:10.00", guids[size_t(level)]));

    // Twelve levels, newest first: rows 0 to 9 are Level 11 to Level 2, the offset 10 leaves Level
    // 1 and Level 0, and the offset 20 lies past the end and gives an empty list, not an error.
    const nlohmann::json newest = list("timestamp", 0);
    ASSERT_EQ(newest.size(), 10u);
    EXPECT_EQ(newest[0]["levelName"], "Level 11");
    EXPECT_EQ(newest[9]["levelName"], "Level 2");
    EXPECT_EQ(newest[0]["creatorDisplayName"], "Ann");
    EXPECT_EQ(newest[0]["guid"], guids[11]);
    const nlohmann::json second = list("timestamp", 10);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1]["levelName"], "Level 0");
    EXPECT_TRUE(list("timestamp", 20).empty());

    // Level 3 has two plays and Level 7 one. The other ten have none, so the publishing time
    // decides among them.
    const nlohmann::json top = list("countPlayed", 0);
    EXPECT_EQ(top[0]["levelName"], "Level 3");
    EXPECT_EQ(top[1]["levelName"], "Level 7");
    EXPECT_EQ(top[2]["levelName"], "Level 11") << "equal plays: newest first";
    EXPECT_EQ(list("timestamp", 0, "ASC")[0]["levelName"], "Level 0");
}

TEST_F(StatsServiceTest, ALevelComesWithItsFastestCompletion) {
    const std::string guid = publish("Maze", "Cy");
    const auto get = [&] {
        const auto result = post("get_level.php", {{"guid", guid}});
        EXPECT_EQ(result->status, 200);
        return nlohmann::json::parse(result->body);
    };
    nlohmann::json level = get();
    // The answer is a list even for a single level; an unknown guid gives an empty one.
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0]["levelName"], "Maze");
    EXPECT_EQ(level[0]["creatorDisplayName"], "Cy");
    EXPECT_EQ(level[0]["levelData"], smallLevelTmx("Maze"));
    // Both fields are present but empty until somebody completes the level.
    EXPECT_EQ(level[0]["fastestName"], "");
    EXPECT_EQ(level[0]["fastestTime"], "");

    // 1:02.50 is 62.5 seconds and 0:59.99 is 59.99, so the second record is the faster one.
    post("record_level.php", levelRecord("PuffetMaker_Cy_Maze", "1:02.50", guid, "Slow"));
    post("record_level.php", levelRecord("PuffetMaker_Cy_Maze", "0:59.99", guid, "Quick"));
    // One second would beat both, but the level was not completed, so this record must not count.
    Params skipped = levelRecord("PuffetMaker_Cy_Maze", "0:01.00", guid, "Skipper");
    // Params is a multimap without operator[], so the value is changed through find().
    skipped.find("didComplete")->second = "false";
    post("record_level.php", skipped);
    level = get();
    EXPECT_EQ(level[0]["fastestName"], "Quick");
    EXPECT_EQ(level[0]["fastestTime"], "0:59.99");

    // 32 characters have the form of a guid, so the request is accepted and simply finds nothing.
    // A malformed guid is refused with 400 in the next test.
    EXPECT_TRUE(nlohmann::json::parse(post("get_level.php", {{"guid", std::string(32, 'a')}})->body).empty());
}

// Requests that must be refused, and leave the store as it was.
TEST_F(StatsServiceTest, RefusesBadLoginsAndInputsStoringNothing) {
    const std::string guid = publish("Kept");
    const Counts before = server.counts();
    // One byte over each limit, the smallest size that must be refused.
    const std::string tooLongName(quendle_server::StatsService::MAX_NAME_BYTES + 1, 'n');
    const std::string hugeMap(quendle_server::StatsService::MAX_LEVEL_BYTES + 1, 'x');
    const Params goodLevel = {{"levelName", "Fine"},
                              {"levelData", smallLevelTmx()},
                              {"didComplete", "true"},
                              {"userID", "u"},
                              {"userName", "Ann"}};
    // Takes a copy, so goodLevel stays as it is for the other cases. The old value is erased first
    // because a multimap would otherwise keep both.
    const auto with = [](Params params, const std::string& name, const std::string& value) {
        params.erase(name);
        params.emplace(name, value);
        return params;
    };
    const auto without = [](Params params, const std::string& name) {
        params.erase(name);
        return params;
    };
    // One request and the status it must get; the text names the case in a failure message.
    struct Case {
        const char* what;
        std::string path;
        Params params;
        bool withLogin;
        int status;
    };
    // The upload cases change one thing in goodLevel, so the refusal can be put down to that. A
    // map over MAX_LEVEL_BYTES still fits the body and fails its field check with 400, while a
    // body over MAX_BODY_BYTES is refused as a whole with 413.
    const Case cases[] = {
        {"no login", "upload_level.php", goodLevel, false, 401},
        {"SQL as the sort key",
         "list_levels.php",
         {{"query", "timestamp; DROP TABLE levels"}, {"order", "DESC"}, {"offset", "0"}},
         true,
         400},
        {"SQL as the order",
         "list_levels.php",
         {{"query", "timestamp"}, {"order", "DESC, (SELECT 1)"}, {"offset", "0"}},
         true,
         400},
        {"SQL as the offset",
         "list_levels.php",
         {{"query", "timestamp"}, {"order", "DESC"}, {"offset", "0 OR 1=1"}},
         true,
         400},
        {"a negative offset",
         "list_levels.php",
         {{"query", "timestamp"}, {"order", "DESC"}, {"offset", "-10"}},
         true,
         400},
        {"SQL as the identifier", "get_level.php", {{"guid", "' OR '1'='1"}}, true, 400},
        {"SQL in a record's guid", "record_level.php",
         levelRecord("world1_level01", "0:01.00", guid + "' OR 1=1 --"), true, 400},
        {"a name too long", "upload_level.php", with(goodLevel, "levelName", tooLongName), true, 400},
        {"an empty name", "upload_level.php", with(goodLevel, "levelName", ""), true, 400},
        {"a bad word in the name", "upload_level.php", with(goodLevel, "levelName", "Rude tower"), true, 400},
        {"a bad word in the author", "upload_level.php", with(goodLevel, "userName", "badword"), true, 400},
        {"a control character in the name", "upload_level.php", with(goodLevel, "levelName", "a\nb"), true,
         400},
        {"a map too large", "upload_level.php", with(goodLevel, "levelData", hugeMap), true, 400},
        {"a map that is no level", "upload_level.php", with(goodLevel, "levelData", "<map width='-1'/>"),
         true, 400},
        {"a map with a DOCTYPE", "upload_level.php",
         with(goodLevel, "levelData", "<!DOCTYPE map [<!ENTITY a 'b'>]><map/>"), true, 400},
        {"a missing variable", "upload_level.php", without(goodLevel, "userID"), true, 400},
        {"a body over the cap", "upload_level.php",
         with(goodLevel, "levelData", std::string(quendle_server::StatsService::MAX_BODY_BYTES + 1, 'x')),
         true, 413},
        {"a word over its cap", "is_bad_word.php", {{"word", std::string(300, 'w')}}, true, 400},
        {"a moves count that is no number", "record_level.php",
         with(levelRecord("w", "0:01.00", ""), "moves", "1e9"), true, 400},
        {"a time that is no clock", "record_level.php", with(levelRecord("w", "0:01.00", ""), "time", "soon"),
         true, 400},
        {"an achievement id in lower case",
         "record_achievement.php",
         {{"file", "w"}, {"achievementName", "x'); DROP TABLE achievements; --"}, {"userID", "u"}},
         true,
         400},
        {"an unknown path", "drop_tables.php", goodLevel, true, 404},
    };
    for (const Case& c : cases) {
        const auto result = post(c.path, c.params, c.withLogin);
        // Refused before it is read, an oversized body may see its connection closed mid-send.
        if (!result && c.status == 413) continue;
        // Every other case needs a real answer. This stops the test before the empty result would
        // be dereferenced.
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
    }
    // Compared after the whole table, so a row stored by any of the cases shows up here.
    const Counts after = server.counts();
    EXPECT_EQ(after.levels, before.levels);
    EXPECT_EQ(after.levelRecords, before.levelRecords);
    EXPECT_EQ(after.achievements, before.achievements);

    // The right user with a wrong password, which post() cannot send: it uses either the valid
    // login or none.
    httplib::Client wrongPassword("127.0.0.1", server.service->port());
    wrongPassword.set_basic_auth(RunningStatsServer::LOGIN.user, "guess");
    EXPECT_EQ(wrongPassword.Post("/upload_level.php", goodLevel)->status, 401);
    // A client for hand-written bodies. Params would be encoded correctly, so the broken escape
    // "%zz" has to be sent as raw text. The second request is refused for its content type.
    httplib::Client raw("127.0.0.1", server.service->port());
    raw.set_basic_auth(RunningStatsServer::LOGIN.user, RunningStatsServer::LOGIN.password);
    EXPECT_EQ(raw.Post("/is_bad_word.php", "word=%zz", "application/x-www-form-urlencoded")->status, 400);
    EXPECT_EQ(raw.Post("/is_bad_word.php", "{\"word\": 1}", "application/json")->status, 415);
}

TEST_F(StatsServiceTest, SqlLookingNamesAreStoredAsText) {
    const std::string name = "Bo'); DROP TABLE levels; --";
    publish(name);
    // The name comes back character for character, and the count below shows that the table is
    // still there with its one row.
    EXPECT_EQ(list("timestamp", 0)[0]["levelName"], name);
    EXPECT_EQ(server.counts().levels, 1);
}

TEST_F(StatsServiceTest, AnAnsweredWriteIsOnTheDiskForAnotherReader) {
    const std::string guid = publish("Durable");
    // A second connection reads what the first committed, while the server still runs.
    quendle_server::LevelStore reader(server.folder.path / "quendle.db");
    // Found through a separate connection, so the level was committed by the time the upload was
    // answered.
    ASSERT_TRUE(reader.get(guid));
    server.stop();
    // Opened after the server has stopped, so the level must come from the file alone.
    quendle_server::LevelStore reopened(server.folder.path / "quendle.db");
    EXPECT_EQ(reopened.get(guid)->level.levelName, "Durable");
}

// A user name with an empty password counts as no login. The constructor throws, so no server
// comes into being.
TEST(StatsServiceConfig, RefusesToStartWithoutALogin) {
    TempFolder folder;
    quendle_server::ServerConfig config;
    config.database = folder.path / "db";
    config.login = {"quendle", ""};
    EXPECT_THROW(quendle_server::StatsService{config}, std::runtime_error);
}

TEST(StatsServiceClock, LevelTimesInMilliseconds) {
    // Minutes, seconds and hundredths: 3 seconds are 3000 ms and 05 hundredths are 50, which makes
    // 3050.
    EXPECT_EQ(quendle_server::FormFields::clockMs("0:03.05"), 3050);
    // 12 minutes are 720000 ms and 99 hundredths are 990. The minutes may have two digits.
    EXPECT_EQ(quendle_server::FormFields::clockMs("12:00.99"), 720990);
}

} // namespace
