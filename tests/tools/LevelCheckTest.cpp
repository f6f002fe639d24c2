#include "levelcheck/LevelReport.h"
#include "levelcheck/LevelSearch.h"
#include "levelcheck/PlaybackRecording.h"
#include "levelpaint/LevelPainter.h"
#include "puffet/Config.h"
#include "puffet/base/PuffetKeyController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace levelcheck {
namespace {

const std::filesystem::path LEVELS = std::filesystem::path(QUENDLE_FIXTURE_DIR) / "../../assets/levels";
// A recording may be this many keys longer than the shortest win before it counts as a missed shortcut.
constexpr size_t MARGIN = 2;

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<LevelFile> builtInLevels() {
    std::vector<LevelFile> levels;
    for (const auto& entry : std::filesystem::directory_iterator(LEVELS))
        if (entry.path().extension() == ".tmx")
            if (auto level = LevelFile::read(entry.path().string())) levels.push_back(std::move(*level));
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return levels;
}

PlaybackRecording recordingOf(const LevelFile& level) {
    const auto recording = PlaybackRecording::parse(readText(LEVELS / "solutions" / (level.name + ".txt")));
    if (!recording) ADD_FAILURE() << level.name << " has no readable recording";
    return recording.value_or(PlaybackRecording{});
}

TEST(LevelCheck, KeysForLoggedEntriesUndoTheRoutersRemapping) {
    struct Case {
        const char* entry;
        int gravity, key;
    };
    const Case cases[] = {
        {"UP", KEY_S, UP},     {"UP", KEY_A, LEFT},    {"UP", KEY_W, DOWN}, {"UP", KEY_D, RIGHT},
        {"LEFT", KEY_A, DOWN}, {"RIGHT", KEY_D, DOWN}, {"A", KEY_S, KEY_A}, {"W", KEY_S, KEY_W},
        {"S", KEY_A, KEY_D},   {"D", KEY_A, KEY_W},    {"A", KEY_D, KEY_W}, {"S", KEY_D, KEY_A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyForEntry(c.entry, c.gravity), c.key) << c.entry << " under " << keyName(c.gravity);
    EXPECT_EQ(keyForEntry("JUMP", KEY_S), std::nullopt);
}

TEST(LevelCheck, RecordingsReadBackAndRefuseBrokenText) {
    const PlaybackRecording recording{"world1_level01", "RIGHT,UP,W", "1200,2450,3100"};
    const auto read = PlaybackRecording::parse(recording.text());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->moves, recording.moves);
    EXPECT_EQ(read->times, recording.times);
    EXPECT_EQ(read->entries(), (std::vector<std::string>{"RIGHT", "UP", "W"}));
    EXPECT_FALSE(PlaybackRecording::parse("name: x\nmoves: UP,UP\ntimes: 100\n")); // a time is missing
    EXPECT_FALSE(PlaybackRecording::parse("name: x\nmoves: HOP\ntimes: 100\n"));
    EXPECT_FALSE(PlaybackRecording::parse("moves: UP\ntimes: 100\n"));
}

TEST(LevelPaint, GroundTilesAnswerTheirNeighbours) {
    // One wall cell alone; a row of three; the centre of a three-by-three block.
    EXPECT_EQ(levelpaint::neighbourCode({true}, 1, 1, 0, 0), 255); // beyond the map is ground
    const std::vector<bool> single = {false, false, false, false, true, false, false, false, false};
    EXPECT_EQ(levelpaint::neighbourCode(single, 3, 3, 1, 1), 0);
    EXPECT_EQ(levelpaint::groundTile(0, 0), 15);
    const std::vector<bool> row = {false, false, false, false, false, //
                                   false, true,  true,  true,  false, //
                                   false, false, false, false, false};
    EXPECT_EQ(levelpaint::neighbourCode(row, 5, 3, 1, 1), 4);
    EXPECT_EQ(levelpaint::neighbourCode(row, 5, 3, 2, 1), 68);
    EXPECT_EQ(levelpaint::neighbourCode(row, 5, 3, 3, 1), 64);
    EXPECT_EQ(levelpaint::groundTile(68, 0), 32);
    // The three looks of a buried cell.
    EXPECT_EQ(levelpaint::groundTile(255, 0), 12);
    EXPECT_EQ(levelpaint::groundTile(255, 1), 30);
    EXPECT_EQ(levelpaint::groundTile(255, 2), 41);
}

TEST(LevelPaint, RepaintingAPaintedMapChangesNothing) {
    for (const LevelFile& level : builtInLevels())
        EXPECT_EQ(levelpaint::paintMap(level.text, levelpaint::forestFamily()), level.text)
            << level.name << " is not as the painter paints it: run levelpaint on it";
}

std::vector<std::string> builtInLevelNames() {
    std::vector<std::string> names;
    for (const LevelFile& level : builtInLevels())
        names.push_back(level.name);
    return names;
}

LevelFile builtInLevel(const std::string& name) {
    auto level = LevelFile::read((LEVELS / (name + ".tmx")).string());
    if (!level) ADD_FAILURE() << "cannot read " << name;
    return level.value_or(LevelFile{});
}

// One case per built-in level, so the levels are checked side by side.
class BuiltInLevel : public testing::TestWithParam<std::string> {};

// The level is won by replaying its recording through the key router, each entry once the world has
// settled, at the default turn speed.
TEST_P(BuiltInLevel, RecordedSolutionWins) {
    ASSERT_DOUBLE_EQ(puffet::Config::rotationSpeed, 0.4);
    const LevelFile level = builtInLevel(GetParam());
    const PlaybackRecording recording = recordingOf(level);
    EXPECT_EQ(recording.name, level.name);
    LevelSession session(level.text, level.sessionOptions());
    EXPECT_TRUE(session.problems.empty());
    ASSERT_EQ(session.start(), Outcome::Settled);
    const auto entries = recording.entries();
    Outcome outcome = Outcome::Settled;
    for (size_t i = 0; i < entries.size() && outcome == Outcome::Settled; ++i) {
        const auto key = keyForEntry(entries[i], puffet::PuffetKeyController::currentGravity);
        ASSERT_TRUE(key) << entries[i];
        outcome = session.press(*key);
        if (i + 1 < entries.size())
            EXPECT_EQ(outcome, Outcome::Settled) << "entry " << i << " " << entries[i];
    }
    EXPECT_EQ(outcome, Outcome::Won);
    ASSERT_EQ(session.records.size(), 1u);
    EXPECT_EQ(session.records.front().keyLog, recording.moves + ",");
}

// The checker finds no win shorter than the recording by more than the margin: a much shorter win is
// a shortcut the design missed.
TEST_P(BuiltInLevel, HasNoShortcutPastItsRecording) {
    const LevelFile level = builtInLevel(GetParam());
    const size_t recorded = recordingOf(level).entries().size();
    if (recorded <= MARGIN + 1) return;
    SearchLimits limits;
    limits.maxDepth = recorded - MARGIN - 1;
    limits.maxStates = 100000;
    limits.maxSeconds = 1200;
    limits.jobs = 4;
    const SearchResult result = searchLevel(level.text, level.sessionOptions(), limits);
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    EXPECT_FALSE(result.solvable) << "won in " << result.keys.size() << " keys; the recording takes "
                                  << recorded;
}

INSTANTIATE_TEST_SUITE_P(World1, BuiltInLevel, testing::ValuesIn(builtInLevelNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(BuiltInLevels, EveryLevelHasARecording) {
    const auto names = builtInLevelNames();
    ASSERT_FALSE(names.empty());
    for (const auto& name : names)
        EXPECT_TRUE(std::filesystem::exists(LEVELS / "solutions" / (name + ".txt"))) << name;
}

} // namespace
} // namespace levelcheck
