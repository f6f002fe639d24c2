/*
 * Drives a Puncher in small levels drawn as text and checks the whole punch: which tiles the arm
 * covers, when it kills, how long it stays out and how it comes back. Some tests call
 * respondString() with an arrow code, which makes the fist punch at once; others press keys and
 * let it notice the character by itself. The character's collidable flag serves as the sign that
 * it is alive. Each test calls started() before the first punch or key press, and the later checks
 * follow the clock: 0.2 s to grow, 0.2 s out, 0.08 s back.
 */
#include "puffet/enemies/Puncher.h"

#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using enemies::Puncher;
using test::AsciiLevel;

// Arrow key codes; the same numbers serve host.press() and the direction given to respondString().
constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
constexpr double T = 32;

const std::map<char, std::string> LEGEND = {{'u', "puffet.enemies.Puncher"}};

platform::Rectangle tiles(double x, double y, double w, double h) {
    return {x * T, y * T, w * T, h * T};
}

// ---- How far the arm reaches ----------------------------------------------------------------------

struct ReachCase {
    const char* name;
    std::vector<std::string> rows; // the character boxed in below unless it is in the way
    int direction;
    // Against a wall or a star the arm is 1 + grown tiles long, its own tile included. Ending on
    // the character adds one: two empty tiles in between give 1 + 2 + 1 = 4. With nothing in the
    // way the count stops at 5 and the arm is 7 long.
    int grown;               // distanceCount
    platform::Rectangle arm; // tiles, once out
    bool kills;
};

class PuncherReach : public testing::TestWithParam<ReachCase> {};

TEST_P(PuncherReach, TheArmGrowsToTheFirstObstacleOrOntoTheCharacter) {
    const ReachCase& c = GetParam();
    AsciiLevel level(c.rows, LEGEND);
    const auto puncher = level.hold<Puncher>("puffet.enemies.Puncher");
    players::Player* player = level.player();
    ASSERT_TRUE(puncher && player);
    started(level);
    const platform::Rectangle home = puncher->rect();
    puncher->respondString(c.direction);
    // Read before any time passes: the reach and the kill are settled inside the call, while the
    // rectangle changes later, as the tween runs.
    EXPECT_EQ(puncher->distanceCount, c.grown);
    EXPECT_EQ(player->collidable, !c.kills) << "the character dies at the moment of the punch";
    EXPECT_EQ(puncher->rect(), home) << "the arm is drawn out from the tile";
    EXPECT_EQ(puncher->waitTimer, 2);
    // Just past the 200 ms of growth and well before the arm starts back at 400 ms.
    level.runtime.advance(210);
    EXPECT_EQ(puncher->rect(), c.arm);
    // A punch left or up moves the origin as well as the size: in the first case x goes from tile
    // 7 to tile 4.
    EXPECT_EQ(puncher->x(), c.arm.x);
    EXPECT_EQ(puncher->y(), c.arm.y);
    ASSERT_TRUE(puncher->sprite->bitmapData);
    EXPECT_EQ(puncher->sprite->bitmapData->width(), c.arm.width);
    EXPECT_EQ(puncher->sprite->bitmapData->height(), c.arm.height);
}

INSTANTIATE_TEST_SUITE_P(
    Puncher, PuncherReach,
    testing::Values(
        ReachCase{"ThreeTilesOffTheCharacter",
                  {"#########", "#...P..u#", "#########"},
                  LEFT,
                  2,
                  tiles(4, 1, 4, 1),
                  true},
        ReachCase{"NextToTheCharacter", {"######", "#..Pu#", "######"}, LEFT, 0, tiles(3, 1, 2, 1), true},
        ReachCase{"NothingInTheWay",
                  {"###########", "#........u#", "###########", "#P#", "###"},
                  LEFT,
                  5,
                  tiles(3, 1, 7, 1),
                  false},
        ReachCase{
            "AWallTwoTilesAway", {"########", "#u.#.P.#", "########"}, RIGHT, 1, tiles(1, 1, 2, 1), false},
        ReachCase{"AStarInTheWay", {"########", "#u.*..P#", "########"}, RIGHT, 1, tiles(1, 1, 2, 1), false},
        ReachCase{"UpOntoTheCharacter", {"###", "#P#", "#.#", "#u#", "###"}, UP, 1, tiles(1, 1, 1, 3), true},
        ReachCase{"DownOntoTheCharacter",
                  {"###", "#u#", "#.#", "#.#", "#P#", "###"},
                  DOWN,
                  2,
                  tiles(1, 1, 1, 4),
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The punch in play ----------------------------------------------------------------------------

// 0 #########
// 1 #...P...#   the character drops into the fist's row, three tiles from it
// 2 #......u#
// 3 #########
TEST(Puncher, ACharacterSlidingIntoLineNearbyIsPunchedAndTheRewindPutsTheFistBack) {
    AsciiLevel level({"#########", "#...P...#", "#......u#", "#########"}, LEGEND);
    auto* puncher = level.first<Puncher>("puffet.enemies.Puncher");
    players::Player* player = level.player();
    ASSERT_TRUE(puncher && player);
    started(level);
    level.host.press(DOWN);
    // No respondString() here: the fist has to find the character in its row and choose the
    // direction itself.
    ASSERT_TRUE(level.stepUntil([&] { return !player->collidable; }, 500));
    EXPECT_EQ(puncher->animDir, "Left");
    level.runtime.advance(100);
    const double halfway = puncher->rect().width;
    EXPECT_GT(halfway, T) << "the arm grows over 0.2 s";
    EXPECT_LT(halfway, 4 * T);
    // The right edge stays at tile 8 (7 + 1) throughout, so in a punch to the left x must fall by
    // as much as the width grows.
    EXPECT_EQ(puncher->rect().x + halfway, 8 * T) << "from its tile";
    level.runtime.advance(300);
    EXPECT_EQ(puncher->rect(), tiles(4, 2, 4, 1)) << "the character is dying: the fist stays out";

    // Collidable again means the rewind is over; the character is then back in row 1, where it was
    // before the key press.
    ASSERT_TRUE(level.stepUntil([&] { return player->collidable; }, 1500));
    EXPECT_EQ(player->y(), 1 * T);
    EXPECT_EQ(puncher->rect(), tiles(7, 2, 1, 1));
    EXPECT_EQ(puncher->sprite->bitmapData->width(), T);
    // The wait is 10 until the first punch and 2 from then on; the rewind does not bring the 10
    // back.
    EXPECT_EQ(puncher->waitBetweenMoves, 2);
}

TEST(Puncher, AMissedPunchHoldsTheArmOutThenPullsItBackClosed) {
    AsciiLevel level({"########", "#u...#.#", "#####.P#", "########"}, LEGEND);
    auto* puncher = level.first<Puncher>("puffet.enemies.Puncher");
    ASSERT_TRUE(puncher);
    started(level);
    puncher->respondString(RIGHT);
    level.runtime.advance(210);
    EXPECT_EQ(puncher->rect(), tiles(1, 1, 4, 1));
    // 210 + 170 = 380 ms, still short of the 400 ms at which the arm starts back. The next 120
    // make 500, past the 480 at which it is closed.
    level.runtime.advance(170);
    EXPECT_EQ(puncher->rect(), tiles(1, 1, 4, 1)) << "out for 0.2 s";
    level.runtime.advance(120);
    EXPECT_EQ(puncher->rect(), tiles(1, 1, 1, 1)) << "back in 0.08 s";
    EXPECT_EQ(puncher->sprite->bitmapData->width(), T);
    EXPECT_EQ(puncher->waitTimer, 0);
}

struct NoPunchCase {
    const char* name;
    std::vector<std::string> rows;
    int arrow; // 0: the character stays still
    bool wide; // the fist placed two tiles wide
};

class PuncherNoPunch : public testing::TestWithParam<NoPunchCase> {};

TEST_P(PuncherNoPunch, TheCharacterFarOffTheLineOrStillIsNotPunched) {
    const NoPunchCase& c = GetParam();
    AsciiLevel level(c.rows, LEGEND);
    auto* puncher = level.first<Puncher>("puffet.enemies.Puncher");
    players::Player* player = level.player();
    ASSERT_TRUE(puncher && player);
    if (c.wide) {
        // Widened before started(), so that the level begins with the fist already two tiles wide.
        puncher->setRect({puncher->x(), puncher->y(), 2 * T, T});
        puncher->initPos();
    }
    started(level);
    const platform::Rectangle home = puncher->rect();
    if (c.arrow) level.host.press(c.arrow);
    level.runtime.advance(1000);
    EXPECT_TRUE(player->collidable);
    EXPECT_EQ(puncher->rect(), home);
    // The rectangle alone could miss a punch, as one is over within half of this second. The wait
    // would have dropped to 2 and stayed there.
    EXPECT_EQ(puncher->waitBetweenMoves, 10) << "it never punched";
}

// In SixTilesAway the character stops in the fist's row, six columns off. An unblocked arm covers
// six tiles beyond its own, so it is the fist's choice not to punch that is tested, not its reach.
// ARowOff ends two columns away but one row below.
INSTANTIATE_TEST_SUITE_P(
    Puncher, PuncherNoPunch,
    testing::Values(
        NoPunchCase{"SixTilesAway", {"#########", "#u......#", "#......P#", "#########"}, UP, false},
        NoPunchCase{"ARowOff", {"########", "#.....u#", "#P...###", "########"}, RIGHT, false},
        NoPunchCase{"Still", {"######", "#P.u.#", "######"}, 0, false},
        NoPunchCase{"TwoTilesWide", {"##########", "#u.......#", "#.......P#", "##########"}, LEFT, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Puncher, EachHardLandingHoldsItBackTenFramesBeforeItsFirstPunchAndTwoAfter) {
    AsciiLevel level({"########", "#u.#..P#", "########"}, LEGEND);
    auto* puncher = level.first<Puncher>("puffet.enemies.Puncher");
    ASSERT_TRUE(puncher);
    started(level);
    AsciiLevel::playerHit();
    EXPECT_EQ(puncher->waitTimer, 10);
    level.runtime.step();
    EXPECT_EQ(puncher->waitTimer, 9);
    // A direct call punches although nine frames of waiting are left, and so brings the wait down
    // to 2 for the next landing.
    puncher->respondString(RIGHT);
    level.runtime.advance(600);
    AsciiLevel::playerHit();
    EXPECT_EQ(puncher->waitTimer, 2);
}

TEST(Puncher, AnInvincibleCharacterInReachDestroysIt) {
    AsciiLevel level({"######", "#.Pu#", "######"}, LEGEND);
    const auto puncher = level.hold<Puncher>("puffet.enemies.Puncher");
    players::Player* player = level.player();
    ASSERT_TRUE(puncher && player);
    started(level);
    player->addRef("invincible");
    // The counter is static and carries over between tests, so the check is on the difference.
    const int killed = PuffetEnemy::enemiesKilled;
    puncher->respondString(LEFT);
    EXPECT_TRUE(puncher->isDead);
    EXPECT_EQ(PuffetEnemy::enemiesKilled, killed + 1);
    EXPECT_TRUE(player->collidable);
    level.runtime.advance(500);
    // The dead fist keeps the two tiles its arm covered (its own and the character's), long after
    // a live one would have closed at 480 ms.
    EXPECT_EQ(puncher->rect().width, 2 * T) << "no tween moves a dead fist";
}

} // namespace
} // namespace puffet
