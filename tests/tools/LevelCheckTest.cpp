/*
 * Holds the level-checking tools to one another and to the built-in maps. A recording is split
 * into entries, each entry is turned back into a key for the gravity of the moment, and a session
 * presses those keys until the level is won. Ablations rewrite a map or narrow the keys a search
 * may press; an idea check joins one to a level and an expected result, and its verdict is empty
 * when the claim holds. The replay depends on two process-wide values, the turn speed and the
 * current gravity, so entries must be translated one at a time, between presses.
 */
#include "levelcheck/Ablation.h"
#include "levelcheck/IdeaCheck.h"
#include "levelcheck/LevelReport.h"
#include "levelcheck/LevelSearch.h"
#include "levelcheck/PlaybackRecording.h"
#include "levelpaint/Families.h"
#include "puffet/Config.h"
#include "puffet/base/PuffetKeyController.h"
#include "support/AsciiMap.h"
#include "support/BuiltInLevels.h"
#include "zarn2D/TmxProfile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace levelcheck {
namespace {

using builtin_levels::LEVELS;
using builtin_levels::recordingOf;
using puffet::PuffetPlaybackRecording;

TEST(LevelCheck, KeysForLoggedEntriesUndoTheRoutersRemapping) {
    struct Case {
        const char* entry;
        int gravity, key;
    };
    // With KEY_S as gravity an entry is its own key. KEY_A shifts arrows and letters a quarter
    // turn counterclockwise, so UP comes from LEFT and S from KEY_D; KEY_D shifts them clockwise,
    // so UP comes from RIGHT and S from KEY_A.
    const Case cases[] = {
        {"UP", KEY_S, UP},     {"UP", KEY_A, LEFT},    {"UP", KEY_W, DOWN}, {"UP", KEY_D, RIGHT},
        {"LEFT", KEY_A, DOWN}, {"RIGHT", KEY_D, DOWN}, {"A", KEY_S, KEY_A}, {"W", KEY_S, KEY_W},
        {"S", KEY_A, KEY_D},   {"D", KEY_A, KEY_W},    {"A", KEY_D, KEY_W}, {"S", KEY_D, KEY_A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyForEntry(c.entry, c.gravity), c.key) << c.entry << " under " << keyName(c.gravity);
    // An unknown entry gives no key at all instead of a default one, which lets the replay below
    // stop at a bad recording.
    EXPECT_EQ(keyForEntry("JUMP", KEY_S), std::nullopt);
}

TEST(LevelCheck, WrittenRecordingsReadBackAsTheShowReadsThem) {
    const PuffetPlaybackRecording recording{"world1_level01", "RIGHT,UP,W", "1200,2450,3100"};
    const auto read = PuffetPlaybackRecording::parse(recordingText(recording));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, recording.name);
    EXPECT_EQ(read->moves, recording.moves);
    EXPECT_EQ(read->times, recording.times);
}

TEST(LevelCheck, TheTableCallsALevelUnsolvableOnlyWhenEveryStateWasSeen) {
    LevelFile level;
    level.name = "world1_level04";
    SearchResult result;
    result.complete = true;
    // Solvable is still at its default here, so the row rests on the complete flag alone. The
    // spaces around the word match a whole table cell, not letters inside another word.
    EXPECT_NE(reportRow(level, result).find(" NO "), std::string::npos);
    result.complete = false;
    EXPECT_EQ(reportRow(level, result).find(" NO "), std::string::npos);
    EXPECT_NE(reportRow(level, result).find(" limit "), std::string::npos);
    // The search is still marked incomplete: a win that was found counts even if states were left
    // unseen, so "yes" takes precedence over "limit".
    result.solvable = true;
    result.keys = {UP, KEY_A};
    EXPECT_NE(reportRow(level, result).find(" yes "), std::string::npos);
}

TEST(LevelPaint, GroundTilesAnswerTheirNeighbours) {
    // One wall cell alone; a row of three; the centre of a three-by-three block.
    EXPECT_EQ(levelpaint::neighbourCode({true}, 1, 1, 0, 0), 255); // beyond the map is ground
    // Cells are listed row by row, so index 4 is x 1, y 1, the centre of the three-by-three map.
    const std::vector<bool> single = {false, false, false, false, true, false, false, false, false};
    EXPECT_EQ(levelpaint::neighbourCode(single, 3, 3, 1, 1), 0);
    EXPECT_EQ(levelpaint::groundTile(0, 0), 15);
    const std::vector<bool> row = {false, false, false, false, false, //
                                   false, true,  true,  true,  false, //
                                   false, false, false, false, false};
    // Each wall neighbour adds one bit: the right one 4, the left one 64. The left end of the row
    // therefore gives 4, the middle 4 + 64 = 68 and the right end 64.
    EXPECT_EQ(levelpaint::neighbourCode(row, 5, 3, 1, 1), 4);
    EXPECT_EQ(levelpaint::neighbourCode(row, 5, 3, 2, 1), 68);
    EXPECT_EQ(levelpaint::neighbourCode(row, 5, 3, 3, 1), 64);
    EXPECT_EQ(levelpaint::groundTile(68, 0), 32);
    // The three looks of a buried cell.
    EXPECT_EQ(levelpaint::groundTile(255, 0), 12);
    EXPECT_EQ(levelpaint::groundTile(255, 1), 30);
    EXPECT_EQ(levelpaint::groundTile(255, 2), 41);
}

// A map committed unpainted (no tile layer) is painted at merge time; every painted one must be as its
// world's family paints it.
TEST(LevelPaint, RepaintingAPaintedMapChangesNothing) {
    for (const LevelFile& level : builtin_levels::all()) {
        if (level.text.find("<layer") == std::string::npos) continue;
        // The whole text is compared, so painting must reproduce the layout of the file as well as
        // its tiles; a change in how the painter writes its XML fails here too.
        EXPECT_EQ(levelpaint::paintMap(level.text, levelpaint::familyForMap(level.name)), level.text)
            << level.name << " is not as the painter paints it: run levelpaint on it";
    }
}

// One case per built-in level, so the levels are checked side by side.
class BuiltInLevel : public testing::TestWithParam<std::string> {};

// The level is won by replaying its recording through the key router, each entry once the world has
// settled, at the default turn speed.
TEST_P(BuiltInLevel, RecordedSolutionWins) {
    // The turn speed is a shared setting, and the recordings are replayed at its default. A
    // different value stops the test here instead of showing up later as a puzzling lost level.
    ASSERT_DOUBLE_EQ(puffet::Config::rotationSpeed, 0.4);
    const LevelFile level = builtin_levels::named(GetParam());
    const PuffetPlaybackRecording recording = recordingOf(level);
    EXPECT_EQ(recording.name, level.name);
    LevelSession session(level.text, level.sessionOptions());
    EXPECT_TRUE(session.host.problems.empty());
    ASSERT_EQ(session.start(), Outcome::Settled);
    const auto entries = PuffetPlaybackRecording::split(recording.moves);
    Outcome outcome = Outcome::Settled;
    for (size_t i = 0; i < entries.size() && outcome == Outcome::Settled; ++i) {
        // Gravity is read afresh for each entry because the press before it may have turned the
        // world. Translating all entries up front would use the starting gravity and press wrong
        // keys after the first turn.
        const auto key = keyForEntry(entries[i], puffet::PuffetKeyController::currentGravity);
        ASSERT_TRUE(key) << entries[i];
        outcome = session.press(*key);
        // Every entry but the last must leave the level settled, so a win that comes early, with
        // entries to spare, is a failure too.
        if (i + 1 < entries.size()) {
            EXPECT_EQ(outcome, Outcome::Settled) << "entry " << i << " " << entries[i];
        }
    }
    EXPECT_EQ(outcome, Outcome::Won);
    ASSERT_EQ(session.host.records.size(), 1u);
    // The game's log ends every entry with a comma while the recording only separates them, so
    // "RIGHT,UP" is logged as "RIGHT,UP,". Equality shows that the router turned each pressed key
    // back into the entry it came from.
    EXPECT_EQ(session.host.records.front().keyLog, recording.moves + ",");
}

INSTANTIATE_TEST_SUITE_P(World1, BuiltInLevel, testing::ValuesIn(builtin_levels::names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(BuiltInLevels, EveryLevelHasARecording) {
    const auto names = builtin_levels::names();
    // An empty list would let the loop pass without checking anything, and would leave the replay
    // above with no cases.
    ASSERT_FALSE(names.empty());
    for (const auto& name : names)
        EXPECT_TRUE(std::filesystem::exists(LEVELS / "solutions" / (name + ".txt"))) << name;
}

TEST(Ablation, SpecsReadBackAsWritten) {
    for (const char* spec : {"turns", "solid:puffet.blocks.SpikesUp", "remove:puffet.puzzles.Star"}) {
        const auto ablation = Ablation::parse(spec);
        ASSERT_TRUE(ablation) << spec;
        EXPECT_EQ(ablation->spec(), spec);
    }
    EXPECT_EQ(Ablation::parse("solid:puffet.blocks.SpikesUp")->type, "puffet.blocks.SpikesUp");
    // The turns form takes no argument, while solid and remove need a type. A type may not hold a
    // space, since spaces separate the fields of an idea line.
    for (const char* spec :
         {"", "turn", "turns:x", "solid:", "remove:", "wall:puffet.blocks.Wall", "solid:a b"})
        EXPECT_FALSE(Ablation::parse(spec)) << '"' << spec << '"';
}

TEST(Ablation, RewritesOnlyTheObjectsOfTheExactType) {
    const std::string map = "<map width='4' height='3' tilewidth='32' tileheight='32'><objectgroup>"
                            "<object type='puffet.blocks.SpikesUp' x='32' y='64' width='64' height='32'>"
                            "<properties><property name='speed' value='2'/></properties></object>"
                            "<object type='puffet.blocks.SpikesUpper' x='0' y='0' width='32' height='32'/>"
                            "<object type='puffet.puzzles.Star' x='96' y='0' width='32' height='32'/>"
                            "<object type='puffet.puzzles.Star' x='64' y='0' width='32' height='32'/>"
                            "<object type='puffet.players.Player' x='0' y='64' width='32' height='32'/>"
                            "</objectgroup></map>";
    const auto ablations = {*Ablation::parse("solid:puffet.blocks.SpikesUp"),
                            *Ablation::parse("remove:puffet.puzzles.Star"), *Ablation::parse("turns")};
    // Both stars go, and the other three objects keep their order. SpikesUpper begins with the
    // name being replaced and must stay, so types are compared whole and not by prefix. The turns
    // entry leaves the objects alone, as it acts on the search keys.
    const zarn::TmxProfile ablated = zarn::TmxProfile::parse(Ablation::applyToMap(map, ablations));
    ASSERT_EQ(ablated.objectGroups.size(), 1u);
    const auto& objects = ablated.objectGroups.front().objects;
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].type, "puffet.blocks.Wall");
    EXPECT_EQ(std::make_tuple(objects[0].x, objects[0].y, objects[0].width, objects[0].height),
              std::make_tuple(32.0, 64.0, 64.0, 32.0));
    EXPECT_TRUE(objects[0].properties.empty()) << "a wall takes no settings";
    EXPECT_EQ(objects[1].type, "puffet.blocks.SpikesUpper");
    EXPECT_EQ(objects[2].type, "puffet.players.Player");
}

TEST(Ablation, TurnsLeaveTheSearchOnlyTheArrows) {
    EXPECT_EQ(Ablation::searchKeys({}), PLAYER_KEYS);
    EXPECT_EQ(Ablation::searchKeys({*Ablation::parse("turns")}), (std::vector<int>{LEFT, UP, RIGHT, DOWN}));
    EXPECT_EQ(Ablation::searchKeys({*Ablation::parse("remove:puffet.puzzles.Star")}), PLAYER_KEYS);
}

TEST(IdeaCheck, LinesAreNumberedPastCommentsAndBlanks) {
    const auto lines = IdeaCheck::checkLines("# header\n\nworld1_level04 turns unsolvable\n  # indented\n"
                                             "world1_level13 solid:puffet.blocks.SpikesUp shorter\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(3, std::string("world1_level04 turns unsolvable")));
    EXPECT_EQ(lines[1].first, 5);
    const IdeaCheck check = IdeaCheck::parse(lines[1].first, lines[1].second);
    EXPECT_EQ(check.line, 5);
    EXPECT_EQ(check.level, "world1_level13");
    EXPECT_EQ(check.ablation.spec(), "solid:puffet.blocks.SpikesUp");
    EXPECT_EQ(check.expect, IdeaCheck::Expect::Shorter);
}

TEST(IdeaCheck, MalformedLinesAreRefusedWithTheirNumber) {
    // Besides missing, extra and unknown words, these cover a level name with a path in it and the
    // pairing rule: longer is refused with turns, and take is refused with shorter.
    for (const char* text : {"world1_level04 turns", "world1_level04 turns unsolvable extra",
                             "world1_level04 sideways unsolvable", "world1_level04 turns easier",
                             "../world1_level04 turns unsolvable", "world1_level04 turns longer",
                             "world1_level04 take:puffet.triggers.AchievementTrigger1 shorter"}) {
        try {
            IdeaCheck::parse(7, text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::invalid_argument& e) {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the line number.
            EXPECT_EQ(std::string(e.what()).rfind("line 7: ", 0), 0u) << e.what();
        }
    }
}

// A hidden item's line holds only when the item can be taken and the level won after it, in more keys
// than the recorded shortest win.
TEST(IdeaCheck, AHiddenItemMustBeReachableAndOffTheShortestWay) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        const char* verdict; // what the verdict holds; "" when the line holds
    };
    // RIGHT alone wins in each room. In the first the item lies two rows below the exit, so
    // fetching it costs extra keys; in the second it lies between player and exit, so the one-key
    // win already takes it; in the third a full row of wall cuts it off.
    const Case cases[] = {
        {"pocket", {"#######", "#P...E#", "#.....#", "#....T#", "#######"}, ""},
        {"onTheWay", {"#######", "#P.T.E#", "#.....#", "#.....#", "#######"}, "on a shortest way"},
        {"walledOff", {"#######", "#P...E#", "#######", "#....T#", "#######"}, "no win after taking it"},
    };
    const auto folder = std::filesystem::temp_directory_path() / "hidden-item-rooms";
    std::filesystem::create_directories(folder / "solutions");
    for (const Case& c : cases) {
        const std::string map = asciiMap(c.rows, {{'#', "puffet.blocks.Wall"},
                                                  {'P', "puffet.players.Player"},
                                                  {'E', "puffet.puzzles.Exit"},
                                                  {'T', "puffet.triggers.AchievementTrigger1"}});
        std::ofstream(folder / (std::string(c.name) + ".tmx")) << map;
        // The one-key recording is the shortest win that "longer" is measured against.
        std::ofstream(folder / "solutions" / (std::string(c.name) + ".txt"))
            << recordingText({c.name, "RIGHT", "1000"});
        const std::string line = std::string(c.name) + " take:puffet.triggers.AchievementTrigger1 longer";
        const std::string verdict = IdeaCheck::parse(1, line).run(folder.string(), SearchLimits{});
        if (*c.verdict == 0)
            EXPECT_EQ(verdict, "") << c.name;
        else
            EXPECT_NE(verdict.find(c.verdict), std::string::npos) << c.name << ": " << verdict;
    }
    // The loop uses only EXPECT checks, which do not leave the test, so the folder is removed
    // after a failed case as well.
    std::filesystem::remove_all(folder);
}

TEST(IdeaCheck, ProvesNothingFromAnUnknownLevelOrACutShortSearch) {
    const IdeaCheck missing = IdeaCheck::parse(3, "world9_level99 turns unsolvable");
    // The line parses because its form is right; the missing level shows up only when the check
    // runs, and comes back as a verdict text and not as an exception.
    EXPECT_EQ(missing.run(LEVELS.string(), SearchLimits{}).rfind("line 3 ", 0), 0u);
    // A search that stops at its state bound before seeing every state has not shown the level
    // unwinnable, nor failed to find a shorter win.
    SearchLimits tight;
    tight.maxStates = 2;
    for (const char* text :
         {"world1_level04 turns unsolvable", "world1_level04 remove:puffet.blocks.FourDir shorter"}) {
        const std::string verdict = IdeaCheck::parse(4, text).run(LEVELS.string(), tight);
        EXPECT_NE(verdict.find("inconclusive"), std::string::npos) << text << ": " << verdict;
    }
}

} // namespace
} // namespace levelcheck
