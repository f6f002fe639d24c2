#include "levelcheck/LevelSession.h"
#include "support/AsciiMap.h"

#include <gtest/gtest.h>

namespace levelcheck {
namespace {

// A weighted piston and a button held down by a block: both keep a timer for ever, and the level
// still settles; their states are part of the level's state.
TEST(LevelSessionControls, WeightedPistonsAndHeldButtonsSettle) {
    const std::string map = asciiMap({"########", "#P.....#", "#...B..#", "#.w....#", "#...b..#", "########"},
                                     {{'#', "puffet.blocks.Wall"},
                                      {'P', "puffet.players.Player"},
                                      {'B', "puffet.blocks.FourDir"},
                                      {'w', "puffet.puzzles.WeightedPistonDown"},
                                      {'b', "puffet.puzzles.ButtonDown"}});
    LevelSession::Options options;
    options.levelName = "controls";
    LevelSession session(map, options);
    ASSERT_TRUE(session.host.problems.empty());
    ASSERT_EQ(session.start(), Outcome::Settled);
    const std::string down = session.describeState();
    EXPECT_NE(down.find("WeightedPiston 64,96 32x64"), std::string::npos) << down;
    EXPECT_NE(down.find("ButtonDown 128,128 on held"), std::string::npos) << down;

    ASSERT_EQ(session.press(KEY_W), Outcome::Settled);
    const std::string up = session.describeState();
    EXPECT_NE(up.find("WeightedPiston 64,96 32x32"), std::string::npos) << up;
    EXPECT_NE(up.find("ButtonDown 128,128 on;"), std::string::npos) << up;
    EXPECT_NE(session.stateHash(), 0u);
}

// A laser rebuilds its beam for ever, and the level still settles, though only once the beam has grown
// back after a hard landing; the traps' raised or lowered states are part of the level's state.
TEST(LevelSessionControls, LasersSettleOnceTheBeamIsBack) {
    const std::string map =
        asciiMap({"########", "#P.....#", "########", "#..f..l#", "########", "#..r...#", "########"},
                 {{'#', "puffet.blocks.Wall"},
                  {'P', "puffet.players.Player"},
                  {'l', "puffet.enemies.LaserLeft"},
                  {'f', "puffet.enemies.FlipperDown"},
                  {'r', "puffet.enemies.RiserDown"}});
    LevelSession::Options options;
    options.levelName = "lasers";
    LevelSession session(map, options);
    ASSERT_TRUE(session.host.problems.empty());
    ASSERT_EQ(session.start(), Outcome::Settled);
    const std::string before = session.describeState();
    EXPECT_NE(before.find("Laser 32,96"), std::string::npos) << before;
    EXPECT_NE(before.find("Flipper 96,96 step 0 open"), std::string::npos) << before;
    EXPECT_NE(before.find("Riser 96,160 step 0 open"), std::string::npos) << before;

    // The hard landing drops the beam and raises the free Riser; the beam holds the Flipper down.
    ASSERT_EQ(session.press(RIGHT), Outcome::Settled);
    const std::string after = session.describeState();
    EXPECT_NE(after.find("Laser 32,96"), std::string::npos) << after;
    EXPECT_NE(after.find("Flipper 96,96 step 0 open"), std::string::npos) << after;
    EXPECT_NE(after.find("Riser 96,160 step 0;"), std::string::npos) << after;
}

// The power-up's pick-up and the moves of invincibility left are part of the level's state.
TEST(LevelSessionControls, TheStateKnowsATakenPowerUpAndTheInvincibilityLeft) {
    const std::string map = asciiMap(
        {"######", "#P.a.#", "######"},
        {{'#', "puffet.blocks.Wall"}, {'P', "puffet.players.Player"}, {'a', "puffet.puzzles.Ambrosia"}});
    LevelSession::Options options;
    options.levelName = "powerup";
    LevelSession session(map, options);
    ASSERT_EQ(session.start(), Outcome::Settled);
    EXPECT_NE(session.describeState().find("Ambrosia 96,32 armed"), std::string::npos);
    ASSERT_EQ(session.press(RIGHT), Outcome::Settled);
    const std::string taken = session.describeState();
    EXPECT_NE(taken.find("Ambrosia 96,32 taken"), std::string::npos) << taken;
    EXPECT_NE(taken.find("invincible for 3 moves"), std::string::npos) << taken;
}

} // namespace
} // namespace levelcheck
