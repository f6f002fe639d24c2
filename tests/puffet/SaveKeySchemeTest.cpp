/*
 * Checks how level progress is turned into save keys, read back, filled in at start-up, cleared,
 * and converted into skip allowances. Each test marks levels with markLevel in a save store kept
 * in its own temporary folder, then asks the scheme about them. The store is a shared static, so
 * the fixture opens it before a test and releases it afterwards, which keeps one test's progress
 * out of the next.
 */
#include "puffet/SaveKeyScheme.h"

#include "media/SaveFile.h"
#include "platform/StorageFolder.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>
#include <set>

using puffet::SaveKeyScheme;
using zarn::media::SaveFile;

namespace {

constexpr const char* MAIN = SaveKeyScheme::MAIN_PACK_KEY;
constexpr const char* EDITOR_PACK = "QuendleFinal_PuffetMaker";

class SaveKeySchemeTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder override has to come before init, so that the store opens inside the
        // temporary folder.
        platform::StorageFolder::setOverride(temp.path);
        SaveFile::init(SaveKeyScheme::STORE_NAME);
    }
    void TearDown() override {
        // The store is let go while the override and the folder are still there; temp itself is
        // destroyed only after TearDown.
        SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }
    // World 1 is the default because the skip tests ask about world 1.
    static void complete(const std::set<int>& levels, int world = 1) {
        for (int level : levels)
            SaveKeyScheme::markLevel(MAIN, world, level, SaveKeyScheme::COMPLETE);
    }

    TempFolder temp;
};

std::set<int> upTo(int last) {
    std::set<int> levels;
    for (int i = 0; i <= last; ++i)
        levels.insert(i);
    return levels;
}

} // namespace

TEST_F(SaveKeySchemeTest, ProgressKeysAreKeptPerPackWorldAndLevel) {
    EXPECT_EQ(SaveKeyScheme::levelProgressKey(MAIN, 2, 7, SaveKeyScheme::COMPLETE),
              "QuendleFinal.2.7.complete");
    SaveKeyScheme::markLevel(MAIN, 2, 7, SaveKeyScheme::COMPLETE);
    SaveKeyScheme::markLevel(EDITOR_PACK, 0, 0, SaveKeyScheme::STARTED);

    EXPECT_TRUE(SaveKeyScheme::isSet("quendlefinal.2.7.complete")) << "readers spell the pack in lower case";
    EXPECT_TRUE(SaveKeyScheme::isComplete("quendlefinal", 2, 7));
    EXPECT_FALSE(SaveKeyScheme::isComplete(MAIN, 2, 6));
    // The same two numbers swapped name another level, so their order in the key matters.
    EXPECT_FALSE(SaveKeyScheme::isComplete(MAIN, 7, 2));
    EXPECT_FALSE(SaveKeyScheme::isSet(SaveKeyScheme::levelProgressKey(MAIN, 2, 7, SaveKeyScheme::STARTED)));
    EXPECT_FALSE(SaveKeyScheme::isComplete(EDITOR_PACK, 2, 7)) << "packs keep their own progress";
    EXPECT_TRUE(SaveKeyScheme::isSet("quendlefinal_puffetmaker.0.0.started"));

    // This stores the text "true", not the boolean, and must not pass as completed.
    SaveFile::write("QuendleFinal.1.1.complete", std::string("true"));
    EXPECT_FALSE(SaveKeyScheme::isComplete(MAIN, 1, 1)) << "only the value true counts";
}

TEST_F(SaveKeySchemeTest, StartUpUnlocksMarkTheFirstLevelsOfTheMainPack) {
    // 45 is 2 * 20 + 5: worlds 0 and 1 in full, then levels 0 to 4 of world 2. So 2/4 is the last
    // completed level and 2/5 the first open one.
    SaveKeyScheme::initSaveFileToState(45);
    int completed = 0;
    for (int world = 0; world < 5; ++world)
        for (int level = 0; level < 20; ++level)
            completed += SaveKeyScheme::isComplete(MAIN, world, level);
    EXPECT_EQ(completed, 45);
    EXPECT_TRUE(SaveKeyScheme::isComplete(MAIN, 1, 19));
    EXPECT_TRUE(SaveKeyScheme::isComplete(MAIN, 2, 4));
    EXPECT_FALSE(SaveKeyScheme::isComplete(MAIN, 2, 5));
    EXPECT_TRUE(SaveKeyScheme::isSet("quendlefinal.0.0.complete"));

    // 100 fills five worlds of 20 levels, ending at world 4, level 19.
    SaveKeyScheme::initSaveFileToState(100);
    EXPECT_TRUE(SaveKeyScheme::isComplete(MAIN, 4, 19));
}

TEST_F(SaveKeySchemeTest, ClearingEmptiesProgressSettingsAndTheMarker) {
    SaveKeyScheme::markLevel(MAIN, 0, 0, SaveKeyScheme::STARTED);
    SaveFile::write("musicVol_user", 0.25);
    SaveFile::write("COMPLETED_WORLD_1", true);
    ASSERT_TRUE(SaveKeyScheme::clearSave());
    EXPECT_FALSE(SaveKeyScheme::isSet("QuendleFinal.0.0.started"))
        << "the title screen plays the intro again";
    EXPECT_EQ(SaveFile::read("musicvol_user"), std::nullopt);
    EXPECT_EQ(SaveFile::read("completed_world_1"), std::nullopt);
    EXPECT_EQ(SaveFile::read("exists"), std::nullopt);
}

// levelCount comes last with a default, so a row names it only when the world is not 20 levels
// long.
struct SkipCase {
    std::set<int> complete;
    int level;
    const char* expected;
    int levelCount = 20;
};

TEST_F(SaveKeySchemeTest, SkipAllowances) {
    // With levels 0 to 3 complete, level 4 reports three skips, level 5 two, and level 6 is out of
    // reach. The last level of a world is refused: 19 of 20, and 4 when the count is 5. Levels
    // outside the world, -1 and 25, are refused too.
    const std::vector<SkipCase> cases{
        {upTo(3), 4, "3_skips_left"},    {upTo(3), 5, "2_skips_left"},
        {upTo(3), 6, "cannot_skip"},     {upTo(3), 2, "3_skips_left"},
        {{0, 1}, 2, "1_skip_left"},      {{0, 1}, 3, "cannot_skip"},
        {{0, 5}, 4, "all_skips_used"},   {{}, 0, "cannot_skip"},
        {{0}, 0, "cannot_skip"},         {upTo(18), 19, "cannot_skip"},
        {upTo(19), 19, "cannot_skip"},   {upTo(17), 18, "cannot_skip"},
        {upTo(19), 18, "3_skips_left"},  {{0, 1, 2, 3, 5}, 5, "3_skips_left"},
        {upTo(3), 3, "3_skips_left", 5}, {upTo(3), 4, "cannot_skip", 5},
        {upTo(3), -1, "cannot_skip"},    {upTo(3), 25, "cannot_skip"},
    };
    for (const SkipCase& c : cases) {
        // Cases share one store, so levels left from the row before would add to this row's skips.
        SaveKeyScheme::clearSave();
        complete(c.complete);
        std::string levels;
        for (int level : c.complete)
            levels += std::to_string(level) + " ";
        EXPECT_EQ(SaveKeyScheme::canSkip(MAIN, 1, c.levelCount, c.level), c.expected)
            << "complete: " << levels << "asking on level " << c.level << " of " << c.levelCount;
    }
}

TEST_F(SaveKeySchemeTest, TheWalkOpensOneIncompleteLevelPerEarnedSkip) {
    complete({0, 1, 3, 4, 9});
    complete(upTo(19), 2); // another world's progress opens nothing here
    // The result is indexed by level, true where the level may be entered.
    const std::vector<bool> open = SaveKeyScheme::skipWalk(MAIN, 1, 20);
    std::vector<int> opened;
    for (int i = 0; i < static_cast<int>(open.size()); ++i)
        if (open[i]) opened.push_back(i);
    // Two skips earned (levels 1 and 3); level 2 lies before the skippable range.
    EXPECT_EQ(opened, (std::vector<int>{0, 1, 3, 4, 5, 6, 9}));
    EXPECT_EQ(SaveKeyScheme::skipWalk(MAIN, 1, 30).size(), 20u) << "the walk covers 20 levels at most";
}
