/*
 * Checks the key logs, the hidden turn sequences, the debug output and the clocks with their
 * summaries. logKey adds to a readable log and a one-letter log, and the end of the latter is
 * matched against the sequence belonging to the current world and level. Tracking is all statics,
 * so the fixture clears it on both sides of each test and gathers achievements in a list. The
 * Timekeeper tests build on the same fixture because the timer resets and summaries use Tracking's
 * counters.
 */
#include "puffet/Tracking.h"

#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "puffet/Timekeeper.h"
#include "zarn2D/ObjectRegistry.h"
#include "zarn2D/ZarnGame.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using puffet::Timekeeper;
using puffet::Tracking;

namespace {

class TrackingTest : public testing::Test {
protected:
    void SetUp() override {
        _resetTracking();
        game = std::make_shared<zarn::ZarnGame>(registry);
        // Both hooks point into this fixture, the callback through its captured this, so TearDown
        // must clear them before the fixture goes.
        Tracking::game = game.get();
        Tracking::setAchievement = [this](const std::string& id) { achievements.push_back(id); };
    }
    void TearDown() override { _resetTracking(); }

    // Logs each letter of `turns` as a world turn.
    static void turn(const std::string& turns) {
        for (char letter : turns)
            Tracking::logKey(std::string(1, letter));
    }
    void playAt(int world, int level) {
        game->setCurrentWorld(world);
        game->setCurrentLevel(level);
    }

    zarn::ObjectRegistry registry;
    std::shared_ptr<zarn::ZarnGame> game;
    std::vector<std::string> achievements;

private:
    static void _resetTracking() {
        Tracking::keyLog.clear();
        Tracking::keyLogCheck.clear();
        Tracking::timeLog.clear();
        Tracking::game = nullptr;
        Tracking::setAchievement = nullptr;
        Tracking::output_tf = nullptr;
        Tracking::turnsThisGame = Tracking::movesThisGame = 0;
        Tracking::turnsThisLevel = Tracking::movesThisLevel = 0;
    }
};

TEST_F(TrackingTest, MovesAndTurnsAreLoggedInBothForms) {
    for (const char* word : {"UP", "A", "LEFT", "RIGHT", "DOWN", "S", "W", "D"})
        Tracking::logKey(word);
    EXPECT_EQ(Tracking::keyLog, "UP,A,LEFT,RIGHT,DOWN,S,W,D,");
    // Moves are lower case and turns upper case, which keeps DOWN (d) apart from the turn D.
    EXPECT_EQ(Tracking::keyLogCheck, "uAlrdSWD");
}

TEST_F(TrackingTest, EachHiddenSequenceCountsOnlyInItsOwnWorldAndLevel) {
    for (const auto& sequence : Tracking::HIDDEN_SEQUENCES) {
        Tracking::keyLogCheck.clear();
        // The code is first played one level too far, then one world too far, and must earn
        // nothing in either place.
        playAt(sequence.world, sequence.level + 1);
        turn(sequence.code);
        playAt(sequence.world + 1, sequence.level);
        turn(sequence.code);
        EXPECT_TRUE(achievements.empty()) << sequence.id << " earned elsewhere";
        playAt(sequence.world, sequence.level);
        // Without this, letters from the failed attempts could complete a repeating code early and
        // earn it more than once.
        Tracking::keyLogCheck.clear();
        turn(sequence.code);
        EXPECT_EQ(achievements, std::vector<std::string>{sequence.id});
        achievements.clear();
    }
}

TEST_F(TrackingTest, AMoveBreaksARunOfTurns) {
    playAt(0, 16);
    // SEQUENCE_1 is SDWASDWA. The move puts a "u" between the halves, so the eight letters in a
    // row are complete only after the third SDWA.
    turn("SDWA");
    Tracking::logKey("UP");
    turn("SDWA");
    EXPECT_TRUE(achievements.empty());
    turn("SDWA");
    EXPECT_EQ(achievements, std::vector<std::string>{"SEQUENCE_1"});
}

TEST_F(TrackingTest, ASequenceMatchesAgainAfterEveryFurtherPairOfFlips) {
    playAt(2, 9);
    // WSWSWS matches at its sixth letter. Each further WS makes the last six letters the same
    // again, while a lone W does not: three matches in all.
    turn("WSWSWS");
    turn("WS");
    turn("W");
    turn("S");
    EXPECT_EQ(achievements, (std::vector<std::string>{"SEQUENCE_3", "SEQUENCE_3", "SEQUENCE_3"}));
}

TEST_F(TrackingTest, WithoutTheHooksBoundNoSequenceIsChecked) {
    // The achievement callback stays bound, so the missing game alone is enough to stop the check.
    // The keys are still logged.
    Tracking::game = nullptr;
    playAt(0, 16);
    turn("SDWASDWA");
    EXPECT_TRUE(achievements.empty());
    EXPECT_EQ(Tracking::keyLog, "S,D,W,A,S,D,W,A,");
}

TEST_F(TrackingTest, TheDebugOutputCollectsLinesOnlyOnceItExists) {
    // There is no field yet, so this line is dropped, not kept for later.
    Tracking::display("lost");
    Tracking::output_tf = std::make_shared<platform::TextField>();
    Tracking::display("Version: 0.2.383");
    Tracking::display("pausing");
    EXPECT_EQ(Tracking::output_tf->text, "Version: 0.2.383\npausing\n");
    Tracking::clear();
    EXPECT_EQ(Tracking::output_tf->text, "");
}

TEST_F(TrackingTest, TheDebugOutputSitsInTheDisplaysBottomRightCorner) {
    platform::Runtime runtime;
    Tracking::output_tf = std::make_shared<platform::TextField>();
    // The size must be known before the field is placed, since its position is the stage size less
    // its own width and height.
    Tracking::output_tf->setWidth(300);
    Tracking::output_tf->setHeight(100);
    Tracking::display("line");
    EXPECT_DOUBLE_EQ(Tracking::output_tf->x, runtime.stageWidth() - 300);
    EXPECT_DOUBLE_EQ(Tracking::output_tf->y, runtime.stageHeight() - 100);
}

TEST(ClockTime, MinutesSecondsAndHundredths) {
    // Hundredths are cut off, not rounded: 59999 ms stays 0:59.99 and 9 ms shows as zero. Minutes
    // run past 59 with no hours, up to the largest 32-bit value: 71582 minutes leave 47295 ms, or
    // 47.29.
    const std::pair<uint32_t, const char*> table[] = {
        {83456, "1:23.45"},   {3057, "0:03.05"},
        {75123, "1:15.12"},   {0, "0:00.00"},
        {600000, "10:00.00"}, {59999, "0:59.99"},
        {60000, "1:00.00"},   {3600000, "60:00.00"},
        {9, "0:00.00"},       {4294967295u, "71582:47.29"},
    };
    for (const auto& [ms, text] : table)
        EXPECT_EQ(Timekeeper::clockTime(ms), text) << ms;
}

class TimekeeperTest : public TrackingTest {
protected:
    // The clock moves in whole frames, so it stops at the first frame at or after the target. The
    // times used here fall on a frame's end, which allows exact comparisons.
    void stepMs(int64_t ms) {
        const int64_t target = clock.now() + ms;
        while (clock.now() < target)
            ++clock.steps;
    }

    // The timekeeper is built from the clock, so the clock must be declared first.
    platform::FrameClock clock;
    Timekeeper timekeeper{clock};
};

TEST_F(TimekeeperTest, TheLevelClockCountsMillisecondsFromItsStart) {
    stepMs(1000);
    timekeeper.resetLevelTimer();
    timekeeper.startLevelTimer();
    stepMs(2500);
    // The result is in milliseconds, whatever the method's name says.
    EXPECT_EQ(timekeeper.getLevelSeconds(), 2500u);
    EXPECT_EQ(timekeeper.getGameSeconds(), 3500u) << "the game clock runs from the app's start";
}

TEST_F(TimekeeperTest, ResetsEmptyTheirOwnCounters) {
    Tracking::turnsThisLevel = Tracking::movesThisLevel = 3;
    Tracking::turnsThisGame = Tracking::movesThisGame = 7;
    timekeeper.resetLevelTimer();
    // Only the level counters are emptied; the game's 7 + 7 stay until resetGameTimer.
    EXPECT_EQ(Tracking::turnsThisLevel + Tracking::movesThisLevel, 0);
    EXPECT_EQ(Tracking::turnsThisGame + Tracking::movesThisGame, 14);
    timekeeper.resetGameTimer();
    EXPECT_EQ(Tracking::turnsThisGame + Tracking::movesThisGame, 0);
}

TEST_F(TimekeeperTest, TheGameSummary) {
    // At 60 steps a second, 5007 steps are exactly 83450 ms.
    stepMs(83450); // a frame's end: 5007 steps
    Tracking::turnsThisGame = 12;
    Tracking::movesThisGame = 40;
    EXPECT_EQ(timekeeper.getTimeText(), "Time: 1:23.45\nTurns: 12\nMoves: 40");
    EXPECT_EQ(timekeeper.getEndTimeText(), "Time: 1:23.45\n");
    Tracking::output_tf = std::make_shared<platform::TextField>();
    Tracking::output_tf->text = "earlier\n";
    timekeeper.stopGameTimer();
    // Stopping the game timer appends the full summary to the debug output and leaves the earlier
    // text in place.
    EXPECT_EQ(Tracking::output_tf->text, "Time: 1:23.45\nTurns: 12\nMoves: 40\n");
    EXPECT_FALSE(timekeeper.timerIsRunning);
}

} // namespace
