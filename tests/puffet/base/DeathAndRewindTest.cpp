#include "puffet/Tracking.h"
#include "puffet/base/PuffetEnemy.h"
#include "puffet/base/StageState.h"
#include "puffet/puzzles/Star.h"
#include "puffet/sprites/PlayerSprite.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using test::AsciiLevel;

constexpr int LEFT = 37, UP = 38, RIGHT = 39;
constexpr double T = 32;

// A press once the character rests, and the steps until it rests again. A landing re-taps the gravity
// key and soon after releases every key, so the press waits for that.
void move(AsciiLevel& level, int arrow) {
    players::Player* player = level.player();
    ASSERT_TRUE(level.stepUntil([&] { return player->atRest; }));
    level.runtime.advance(100);
    level.host.press(arrow);
    ASSERT_TRUE(level.stepUntil([&] { return player->atRest; }));
}

//   0123456789
// 0 ##########
// 1 #...*c...#   the egg, and a jumper that steps right, down, left, up, ...
// 2 #........#
// 3 #PX.....B#   the closed exit, and a block the first slide stops at
// 4 ##########
const std::vector<std::string> ROOM = {"##########", "#...*c...#", "#........#", "#PX.....B#", "##########"};

TEST(DeathAndRewind, ADeathRewindsCharacterEnemyAndEggToTheNewestSafeSnapshotAndLeavesBlocks) {
    AsciiLevel level(ROOM, {{'c', "puffet.enemies.ClockwiseRight"}, {'X', "puffet.puzzles.Exit"}});
    PuffetStage& stage = level.stage();
    players::Player* player = level.player();
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.Clockwise");
    auto* egg = level.first<puzzles::Star>("puffet.puzzles.Star");
    zarn::ZarnObj* exit = level.first("puffet.puzzles.Exit");
    zarn::ZarnObj* block = level.first("puffet.blocks.FourDir");
    ASSERT_TRUE(player && enemy && egg && exit && block);
    ASSERT_TRUE(level.stepUntil([&] { return !stage.isPlayingIn; }));
    EXPECT_EQ(stage.stateArray.size(), 1u); // the one the build took

    // Each slide lands hard, and the jumper takes a step.
    move(level, RIGHT); // the character to the block; the jumper right to the wall
    EXPECT_EQ(player->x(), 7 * T);
    EXPECT_EQ(enemy->x(), 8 * T);
    move(level, UP); // the character to the ceiling; the jumper down to the block
    EXPECT_EQ(enemy->y(), 2 * T);
    move(level, LEFT); // the character over the egg to the wall; the jumper along the middle row
    EXPECT_EQ(player->x(), 1 * T);
    EXPECT_EQ(enemy->x(), 1 * T);
    EXPECT_EQ(puzzles::Star::starsCollected, 1);
    ASSERT_TRUE(level.stepUntil([&] { return exit->collidable; }, 1000));
    EXPECT_EQ(stage.stateArray.size(), 4u);

    // Something moves the block meanwhile; the next step of the jumper lands on the resting character.
    block->setX(6 * T);
    AsciiLevel::playerHit();
    EXPECT_FALSE(player->collidable);
    // Dying at rest gives up the newest snapshot at once.
    EXPECT_EQ(stage.stateArray.size(), 3u);

    const int deaths = Tracking::deathsThisLevel;
    level.runtime.advance(700);
    EXPECT_FALSE(player->collidable);
    level.runtime.advance(150);
    EXPECT_EQ(Tracking::deathsThisLevel, deaths + 1);
    EXPECT_EQ(level.host.restarts, 0);

    // Back where the second slide began: the egg untaken, the exit closed, the jumper where it stood
    // then and its cycle with it; the snapshot beneath the applied one is gone too.
    EXPECT_TRUE(player->collidable);
    EXPECT_EQ(player->x(), 7 * T);
    EXPECT_EQ(player->y(), 3 * T);
    EXPECT_EQ(player->vecX(), 0);
    EXPECT_EQ(player->playerSprite()->gravity(), "S");
    EXPECT_FALSE(egg->isDead);
    EXPECT_TRUE(egg->display->visible);
    EXPECT_EQ(egg->x(), 4 * T);
    EXPECT_EQ(puzzles::Star::starsCollected, 0);
    EXPECT_FALSE(exit->collidable);
    EXPECT_EQ(enemy->x(), 8 * T);
    EXPECT_EQ(enemy->y(), 1 * T);
    EXPECT_EQ(enemy->dirArrayCurrent, 2);
    EXPECT_EQ(block->x(), 6 * T);
    EXPECT_EQ(stage.stateArray.size(), 1u);
    for (int arrow : {37, 38, 39, 40})
        EXPECT_FALSE(PuffetKeyController::keyIsDown(arrow));

    // And play goes on from there: the cycle steps on (down, now that the block has gone, to the
    // floor), and the egg can be taken again.
    move(level, UP);
    EXPECT_EQ(enemy->y(), 3 * T);
    move(level, LEFT);
    EXPECT_EQ(puzzles::Star::starsCollected, 1);
}

// A death in mid-slide gives up no snapshot of its own: of five, the fifth is applied and the fourth
// dropped.
TEST(DeathAndRewind, OfFiveSnapshotsADeathInMidSlideLeavesThree) {
    AsciiLevel level({"#######", "#.....#", "#.....#", "#P....#", "#######"});
    PuffetStage& stage = level.stage();
    players::Player* player = level.player();
    ASSERT_TRUE(level.stepUntil([&] { return !stage.isPlayingIn; }));
    move(level, RIGHT);
    move(level, UP);
    move(level, LEFT);
    EXPECT_EQ(player->x(), 1 * T);
    EXPECT_EQ(player->y(), 1 * T);
    ASSERT_TRUE(level.stepUntil([&] { return player->atRest; }));
    level.runtime.advance(100);
    level.host.press(RIGHT);
    ASSERT_NE(player->vecX(), 0);
    ASSERT_EQ(stage.stateArray.size(), 5u);
    player->die();
    EXPECT_EQ(stage.stateArray.size(), 5u);
    level.runtime.advance(850);
    EXPECT_TRUE(player->collidable);
    EXPECT_EQ(player->x(), 1 * T);
    EXPECT_EQ(player->y(), 1 * T);
    EXPECT_EQ(stage.stateArray.size(), 3u);
}

TEST(DeathAndRewind, WithNoSafeSnapshotTheLevelRestarts) {
    AsciiLevel level({"#######", "#P...B#", "#######"});
    PuffetStage& stage = level.stage();
    players::Player* player = level.player();
    zarn::ZarnObj* block = level.first("puffet.blocks.FourDir");
    ASSERT_TRUE(level.stepUntil([&] { return !stage.isPlayingIn; }));
    move(level, RIGHT);
    ASSERT_EQ(stage.stateArray.size(), 2u);

    // Both snapshots stand the character where it started, where a block now lies.
    block->setX(1 * T);
    block->setY(1 * T);
    player->die();
    level.runtime.advance(850);
    EXPECT_EQ(level.host.restarts, 1);
    EXPECT_TRUE(stage.stateArray.empty());
}

// The world as it is now decides where a character may come back: not into something solid, and not
// where nothing is near to rest against.
struct SafetyCase {
    const char* what;
    double x, y; // the character's saved tile
    bool safe;
};

class SnapshotSafety : public testing::TestWithParam<SafetyCase> {};

TEST_P(SnapshotSafety, TheSavedTileMustBeFreeWithSomethingBesideIt) {
    const SafetyCase& c = GetParam();
    AsciiLevel level({"#######", "#.....#", "#.....#", "#..B..#", "#P...c#", "#######"},
                     {{'c', "puffet.enemies.Clockwise"}});
    StageState state = *StageState::take(level.stage());
    StageState::Entry& entry = state.entries.at(level.player()->uniqueID);
    entry.x = c.x * T;
    entry.y = c.y * T;
    EXPECT_EQ(state.isSafe(level.stage()), c.safe);
}

INSTANTIATE_TEST_SUITE_P(
    DeathAndRewind, SnapshotSafety,
    testing::Values(SafetyCase{"OnTheFloor", 2, 4, true}, SafetyCase{"UnderTheCeiling", 2, 1, true},
                    SafetyCase{"BesideABlock", 4, 3, true}, SafetyCase{"OnItsOwnTile", 1, 4, true},
                    SafetyCase{"InsideAWall", 0, 2, false}, SafetyCase{"InsideABlock", 3, 3, false},
                    SafetyCase{"InsideAnEnemy", 5, 4, false}, SafetyCase{"InMidAir", 2, 2, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(DeathAndRewind, NoSnapshotIsTakenWhileAnythingRecordedMoves) {
    AsciiLevel level({"########", "#e.....#", "#P.....#", "########"},
                     {{'e', "puffet.enemies.FigureEightRight"}});
    PuffetStage& stage = level.stage();
    ASSERT_TRUE(level.stepUntil([&] { return !stage.isPlayingIn; }));
    AsciiLevel::playerHit();
    level.runtime.step();
    stage.saveState();
    EXPECT_EQ(stage.stateArray.size(), 1u);
    level.player()->die();
    stage.saveState(); // a dying character is not collidable
    EXPECT_EQ(stage.stateArray.size(), 1u);
}

// A death still pending when the level is won, or ended, does nothing.
TEST(DeathAndRewind, APendingDeathOutlivesNoWinAndNoEnd) {
    for (const bool won : {true, false}) {
        AsciiLevel level({"#######", "#P....#", "#######"});
        PuffetStage& stage = level.stage();
        ASSERT_TRUE(level.stepUntil([&] { return !stage.isPlayingIn; }));
        const int deaths = Tracking::deathsThisLevel;
        level.player()->die();
        if (won)
            stage.winStage();
        else
            stage.end();
        level.runtime.advance(1000);
        EXPECT_EQ(Tracking::deathsThisLevel, deaths) << (won ? "won" : "ended");
        EXPECT_EQ(level.host.restarts, 0);
    }
}

} // namespace
} // namespace puffet
