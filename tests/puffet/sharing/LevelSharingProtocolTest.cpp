/*
 * Feeds reply texts to the two parsers and checks what comes out. parseList turns an array into
 * entries in the same order, and parseLevel takes one complete level from an array. Both return an
 * empty result for a reply they refuse, so callers have to test it before use.
 */
#include "puffet/sharing/LevelSharingProtocol.h"

#include "support/TmxText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// Reading the browser's replies: what is taken, and what is refused as not what the game expects.
namespace {

using puffet::sharing::LevelSharingProtocol;
using puffet::sharing::SharedLevelRecord;
using Line = SharedLevelRecord::FastestLine;

// Builds an element with the fields of a complete level, so a test can spoil one field and know
// the refusal comes from it. The guid is made from the name, which tells elements apart.
nlohmann::json levelJson(const std::string& name, const std::string& fastestName = "",
                         const std::string& fastestTime = "") {
    return {{"levelName", name},          {"creatorDisplayName", "Ann"},
            {"guid", "g-" + name},        {"levelData", smallLevelTmx()},
            {"fastestName", fastestName}, {"fastestTime", fastestTime}};
}

TEST(LevelSharingProtocolTest, AListReplyGivesItsEntriesInOrder) {
    nlohmann::json reply = nlohmann::json::array();
    for (int i = 0; i < 12; ++i)
        reply.push_back({{"levelName", "L" + std::to_string(i)}, {"creatorDisplayName", "A"}, {"guid", "g"}});
    const auto entries = LevelSharingProtocol::parseList(reply.dump());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 12u);
    EXPECT_EQ((*entries)[11].levelName, "L11");
    // An empty array is a valid list with no entries, whereas parseLevel refuses the same text
    // because it holds no level.
    EXPECT_EQ(LevelSharingProtocol::parseList("[]")->size(), 0u);
}

TEST(LevelSharingProtocolTest, ALevelReplyTakesItsLastElement) {
    const auto level = LevelSharingProtocol::parseLevel(
        nlohmann::json::array({levelJson("first"), levelJson("second")}).dump());
    ASSERT_TRUE(level);
    EXPECT_EQ(level->levelName, "second");
    EXPECT_EQ(level->guid, "g-second");
}

// The line holds place, name and time. If the name or the time is empty, the other is dropped too
// and the placeholder takes over.
TEST(LevelSharingProtocolTest, TheFastestLineNeedsANameAndATime) {
    const struct {
        std::string name, time;
        Line line;
    } cases[] = {
        {"Bo", "0:12.34", {"1", "Bo", "0:12.34"}},
        {"Bo", "", {"", "NOT COMPLETED", ""}},
        {"", "0:12.34", {"", "NOT COMPLETED", ""}},
        {"", "", {"", "NOT COMPLETED", ""}},
    };
    for (const auto& c : cases) {
        const auto level =
            LevelSharingProtocol::parseLevel(nlohmann::json::array({levelJson("x", c.name, c.time)}).dump());
        ASSERT_TRUE(level);
        EXPECT_EQ(level->fastestLine(), c.line) << c.name << "/" << c.time;
    }
}

TEST(LevelSharingProtocolTest, RepliesThatAreNotWhatTheGameExpectsAreRefused) {
    nlohmann::json nullField = levelJson("x");
    nullField["guid"] = nullptr;
    // The level data is still a string here, so it is refused for its content, a map of zero
    // width, and not for its type.
    nlohmann::json notALevel = levelJson("x");
    notALevel["levelData"] = "<map width='0'/>";
    for (const std::string& reply :
         {std::string("not json"), std::string("{}"), std::string("[]"), std::string("[1]"),
          nlohmann::json::array({nullField}).dump(), nlohmann::json::array({notALevel}).dump()})
        EXPECT_FALSE(LevelSharingProtocol::parseLevel(reply)) << reply;
    // Covers text that is not JSON, an object where an array is needed, and an entry with a number
    // for a name.
    for (const std::string& reply :
         {std::string("<html>"), std::string("{\"levelName\": \"x\"}"),
          std::string(R"([{"levelName": "x", "creatorDisplayName": 3, "guid": "g"}])")})
        EXPECT_FALSE(LevelSharingProtocol::parseList(reply)) << reply;
}

} // namespace
