/*
 * Checks how achievements are earned, saved and passed on to a desktop store. They are earned by a
 * direct call, by a refresh that reads saved progress, or by the record made when a level ends,
 * and the tests read them back from the save store. That store lives in a temporary folder, and a
 * fake desktop store lists the requests it gets. The save store, the desktop store and the
 * counters are static state, so the fixture sets up a fresh folder and clears the shared hooks
 * after each test.
 */
#include "puffet/Achievements.h"

#include "media/SaveFile.h"
#include "platform/StorageFolder.h"
#include "platform/TempFolder.h"
#include "puffet/Config.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/Tracking.h"
#include "support/LevelPlayHost.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

using puffet::Achievements;
using puffet::SaveKeyScheme;
using puffet::Tracking;
using zarn::media::SaveFile;

namespace {

// Every achievement, for reading back what the store holds.
const std::vector<Achievements::Achievement> ALL = {
    Achievements::COMPLETED_WORLD_1,
    Achievements::COMPLETED_WORLD_2,
    Achievements::COMPLETED_WORLD_3,
    Achievements::COMPLETED_WORLD_4,
    Achievements::COMPLETED_WORLD_5,
    Achievements::HIDDEN_ITEMS_WORLD_1,
    Achievements::HIDDEN_ITEMS_WORLD_2,
    Achievements::HIDDEN_ITEMS_WORLD_3,
    Achievements::HIDDEN_ITEMS_WORLD_4,
    Achievements::HIDDEN_ITEMS_WORLD_5,
    Achievements::SEQUENCE_1,
    Achievements::SEQUENCE_2,
    Achievements::SEQUENCE_3,
    Achievements::SEQUENCE_4,
    Achievements::SEQUENCE_5,
    Achievements::ROTATE_50_TIMES_IN_A_PUZZLE,
    Achievements::DIE_20_TIMES_IN_A_PUZZLE,
    Achievements::FINISH_A_PUZZLE_WITHOUT_DYING,
    Achievements::FINISH_A_PUZZLE_WITHOUT_ROTATING,
    Achievements::SEND_A_BLOCK_OUT_OF_BOUNDS,
    Achievements::SEND_ALL_BLOCKS_IN_A_PUZZLE_OUT_OF_BOUNDS,
    Achievements::KILL_AN_ENEMY_WITH_A_LASER,
    Achievements::SEND_AN_ENEMY_OUT_OF_BOUNDS,
};

// A desktop store that answers as told and writes down what it was asked.
class FakeStore : public puffet::DesktopStoreClient {
public:
    std::optional<bool> getAchievement(const std::string& id) override {
        asked.push_back("get " + id);
        return answer;
    }
    // Reports success but leaves answer alone, so a later get still returns what the test chose.
    bool setAchievement(const std::string& id) override {
        asked.push_back("set " + id);
        return true;
    }
    void initLeaderboard(const std::string& name) override { asked.push_back("board " + name); }
    void uploadScore(uint32_t ms) override { asked.push_back("score " + std::to_string(ms)); }

    // Has three states: yes, no, and empty for a store that gives no answer.
    std::optional<bool> answer;
    // Holds the requests of all four kinds in the order they came, so a test can also see which
    // were not made.
    std::vector<std::string> asked;
};

// Marks levels 0 up to levels - 1. Worlds count from 0 here but from 1 in the achievement ids, so
// world 0 leads to COMPLETED_WORLD_1.
void completeWorld(const std::string& packKey, int world, int levels = 20) {
    for (int level = 0; level < levels; ++level)
        SaveKeyScheme::markLevel(packKey, world, level, SaveKeyScheme::COMPLETE);
}

// Writes the keys through the same function the achievements use, with world and item both counted
// from 0.
void findHiddenItems(int world, int items = 3) {
    for (int item = 0; item < items; ++item)
        SaveFile::write(Achievements::hiddenObjectKey(world, item), true);
}

class AchievementsTest : public testing::Test {
protected:
    void SetUp() override {
        // The override has to come before init, so that the save store is opened in the temporary
        // folder.
        platform::StorageFolder::setOverride(temp.path);
        SaveFile::init(SaveKeyScheme::STORE_NAME);
    }
    void TearDown() override {
        // These are static and would carry over into the next test. The temp member is destroyed
        // only after TearDown, so its folder is still there when the save store is let go.
        Achievements::steamInstance = nullptr;
        Achievements::bind(nullptr);
        Tracking::output_tf = nullptr;
        puffet::Config::cheatsEnabled = puffet::Config::demoMode = false;
        SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }

    // The ids the store holds as earned.
    static std::set<std::string> earned() {
        std::set<std::string> ids;
        // Looks up the upper-case ids although the keys are saved in lower case, and returns them
        // as declared, so that expectations can use the ids themselves.
        for (const Achievements::Achievement& achievement : ALL)
            if (SaveKeyScheme::isSet(achievement.id)) ids.insert(achievement.id);
        return ids;
    }

    TempFolder temp;
};

TEST_F(AchievementsTest, AnEarnedAchievementIsStoredUnderItsIdWhateverTheCase) {
    EXPECT_FALSE(Achievements::getAchievement("SEQUENCE_3"));
    Achievements::setAchievement("SEQUENCE_3");
    // Reads the save store directly, to show that the key is the id in lower case and the value a
    // plain true.
    EXPECT_EQ(SaveFile::read("sequence_3"), SaveFile::Value(true));
    EXPECT_TRUE(Achievements::getAchievement("Sequence_3"));
    EXPECT_TRUE(Achievements::getAchievement("SEQUENCE_3"));
    EXPECT_EQ(earned(), std::set<std::string>{"SEQUENCE_3"});
    // Only the ten progress achievements follow from the save store.
    EXPECT_FALSE(Achievements::checkAchievement("SEQUENCE_3"));
}

struct ProgressCase {
    const char* name;
    // A function and not ready-made data, because the cases are built before any test runs, when
    // the save store is not yet open.
    std::function<void()> progress;
    std::set<std::string> earned;
};

// Lets a failing case print its name; it is found by the argument's namespace, so it must stay
// beside the type.
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class AchievementsRefresh : public AchievementsTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(AchievementsRefresh, EarnsWhatSavedProgressShows) {
    // Progress is written first, since refresh earns from what is saved at the time of the call.
    GetParam().progress();
    Achievements::refresh();
    EXPECT_EQ(earned(), GetParam().earned);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, AchievementsRefresh,
    testing::Values(
        ProgressCase{"nothing", [] {}, {}},
        ProgressCase{"world_1_complete", [] { completeWorld("QuendleFinal", 0); }, {"COMPLETED_WORLD_1"}},
        ProgressCase{"one_level_short", [] { completeWorld("QuendleFinal", 0, 19); }, {}},
        ProgressCase{"lower_case_keys", [] { completeWorld("quendlefinal", 2); }, {"COMPLETED_WORLD_3"}},
        ProgressCase{"editor_pack_counts_nothing", [] { completeWorld("QuendleFinal_PuffetMaker", 0); }, {}},
        ProgressCase{"hidden_items_of_world_2", [] { findHiddenItems(1); }, {"HIDDEN_ITEMS_WORLD_2"}},
        ProgressCase{"two_of_three_hidden_items", [] { findHiddenItems(1, 2); }, {}},
        ProgressCase{"last_world_whole",
                     [] {
                         // One refresh must find both achievements of the same world: the levels
                         // and the hidden items are judged separately.
                         completeWorld("QuendleFinal", 4);
                         findHiddenItems(4);
                     },
                     {"COMPLETED_WORLD_5", "HIDDEN_ITEMS_WORLD_5"}}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

TEST_F(AchievementsTest, TheHiddenItemKeysAreThoseTheTriggersWrite) {
    // The other tests build these keys with the function under test and would not notice a new
    // format. This one fixes the text itself: lower case, then world 3 and item 2 as passed,
    // without adding 1.
    EXPECT_EQ(Achievements::hiddenObjectKey(3, 2), "quendlefinal.hiddenobject.3.2");
}

TEST_F(AchievementsTest, ADesktopStoreAnswerFillsInButNeverTakesBackAnEarnedAchievement) {
    auto store = std::make_shared<FakeStore>();
    Achievements::steamInstance = store;
    // Three answers in turn: no is saved as false while nothing is earned, yes replaces it with
    // true, and the second no leaves that true in place.
    store->answer = false;
    EXPECT_FALSE(Achievements::getAchievement("SEQUENCE_2"));
    EXPECT_EQ(SaveFile::read("sequence_2"), SaveFile::Value(false)) << "nothing earned: the answer is kept";
    store->answer = true;
    EXPECT_TRUE(Achievements::getAchievement("SEQUENCE_2")) << "earned elsewhere";
    store->answer = false;
    EXPECT_TRUE(Achievements::getAchievement("SEQUENCE_2")) << "a later no does not take it back";
    EXPECT_EQ(SaveFile::read("sequence_2"), SaveFile::Value(true));

    Achievements::setAchievement("SEQUENCE_1");
    // The achievement was saved locally as well as sent to the store, so the local true is there
    // to fall back on.
    store->answer.reset();
    EXPECT_TRUE(Achievements::getAchievement("SEQUENCE_1")) << "no answer keeps the local value";
    // Every get reaches the store, even when the local value is already true, as in the third and
    // the last.
    EXPECT_EQ(store->asked, (std::vector<std::string>{"get SEQUENCE_2", "get SEQUENCE_2", "get SEQUENCE_2",
                                                      "set SEQUENCE_1", "get SEQUENCE_1"}));
}

TEST_F(AchievementsTest, ScoresReachTheStoreOnlyOutsideCheatsAndDemos) {
    Achievements::uploadScore(1234); // no store: nothing to reach
    auto store = std::make_shared<FakeStore>();
    Achievements::steamInstance = store;
    Achievements::initLeaderboard("world1_level01");
    Achievements::uploadScore(1500);
    // Each flag is tried while the other is off, so either one alone must hold the score back. The
    // scores 1600 and 1700 are missing from the list below.
    puffet::Config::cheatsEnabled = true;
    Achievements::uploadScore(1600);
    puffet::Config::cheatsEnabled = false;
    puffet::Config::demoMode = true;
    Achievements::uploadScore(1700);
    EXPECT_EQ(store->asked, (std::vector<std::string>{"board world1_level01", "score 1500"}));
}

TEST_F(AchievementsTest, TheDebugOutputTellsWhatWasStoredAndChecked) {
    // The debug text goes to this field; TearDown detaches it again.
    Tracking::output_tf = std::make_shared<platform::TextField>();
    Achievements::setAchievement("DIE_20_TIMES_IN_A_PUZZLE");
    Achievements::checkAchievement("COMPLETED_WORLD_2");
    // Adds no line to the output, as this id is not among those that follow from saved progress.
    Achievements::checkAchievement("SEQUENCE_2");
    EXPECT_EQ(Tracking::output_tf->text,
              "saving DIE_20_TIMES_IN_A_PUZZLE locally: undefined\nCOMPLETED_WORLD_2, false\n");
}

// The hand-overs of the level stage as the controller makes them.
class AchievingHost : public LevelPlayHost {
public:
    using LevelPlayHost::LevelPlayHost;
    // Passes the stage's calls to the real functions, so that what a level earns ends up in the
    // save store.
    void setAchievement(const std::string& id) override { Achievements::setAchievement(id); }
    void uploadScore(uint32_t ms) override { Achievements::uploadScore(ms); }
};

struct LevelEndCase {
    const char* name;
    bool won; // else skipped from the pause panel
    // Written straight into the counters the record reads, so no case has to be played out.
    int turns, deaths, enemies;
    std::set<std::string> earned;
};

void PrintTo(const LevelEndCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelEndAchievements : public AchievementsTest, public testing::WithParamInterface<LevelEndCase> {};

TEST_P(LevelEndAchievements, ALevelsRecordEarnsByItsTurnsDeathsAndEnemies) {
    const LevelEndCase& c = GetParam();
    platform::Runtime runtime;
    AchievingHost host(runtime, "");
    // A closed room, 8 wide and 7 high, with the player in its lower left corner. It has no
    // enemies and no exit: the enemy count is set by hand and the win is called directly.
    host.play(levelMapText(8, 7,
                           {{"puffet.blocks.Wall", 0, 0, 8, 1},
                            {"puffet.blocks.Wall", 0, 6, 8, 1},
                            {"puffet.blocks.Wall", 0, 1, 1, 5},
                            {"puffet.blocks.Wall", 7, 1, 1, 5},
                            {"puffet.players.Player", 1, 5}}),
              "world1_level03");
    runtime.advance(1500);
    // The counts are set once the level is running and just before it ends, so the record sees the
    // numbers of the case and not those of the opening.
    host.stage->enemiesInLevel = c.enemies;
    Tracking::turnsThisLevel = c.turns;
    Tracking::deathsThisLevel = c.deaths;
    // A skipped level is recorded too and can earn the same achievements as a won one.
    if (c.won)
        host.stage->winStage();
    else
        host.stage->record(false);
    EXPECT_EQ(earned(), c.earned);
    // Checks the saved value itself under the lower-case key, apart from the lookup that earned()
    // uses.
    for (const std::string& id : c.earned)
        EXPECT_EQ(SaveFile::read(SaveFile::lowerCased(id)), SaveFile::Value(true)) << id;
}

// Finishing without dying counts only where there are enemies: no deaths with 2 enemies earns it,
// no deaths with 0 does not, which is also why forty_nine_turns earns nothing. Fifty turns is the
// first count that earns the rotation achievement, and 3 deaths do not prevent it. Finishing
// without rotating needs no enemies and is earned even with 4 deaths.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelEndAchievements,
    testing::Values(
        LevelEndCase{"no_turn_no_death_with_enemies",
                     true,
                     0,
                     0,
                     2,
                     {"FINISH_A_PUZZLE_WITHOUT_DYING", "FINISH_A_PUZZLE_WITHOUT_ROTATING"}},
        LevelEndCase{"no_turn_without_enemies", true, 0, 0, 0, {"FINISH_A_PUZZLE_WITHOUT_ROTATING"}},
        LevelEndCase{"turns_and_a_death", true, 7, 1, 1, {}},
        LevelEndCase{"forty_nine_turns", true, 49, 0, 0, {}},
        LevelEndCase{"fifty_turns", true, 50, 3, 1, {"ROTATE_50_TIMES_IN_A_PUZZLE"}},
        LevelEndCase{"skipped_without_a_turn", false, 0, 4, 1, {"FINISH_A_PUZZLE_WITHOUT_ROTATING"}},
        LevelEndCase{"skipped_without_dying", false, 3, 0, 1, {"FINISH_A_PUZZLE_WITHOUT_DYING"}}),
    [](const testing::TestParamInfo<LevelEndCase>& info) { return std::string(info.param.name); });

} // namespace
