#include "support/LevelFixture.h"
#include "support/LevelPlayHost.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using Grid = std::vector<std::string>;
constexpr int W = 87, A = 65, S = 83, D = 68;

using testing::sameGrid;

struct Turn {
    int key;
    Grid after;
};

// The stacking fixture after each turn, from the start's fall (gravity down).
const Grid AT_START{"#########", "#.......#", "#.......#", "#.......#",
                    "#.B.....#", "#BB..BBB#", "#########"};
const Turn TURNS[] = {
    {A, {"#########", "#.......#", "#.......#", "#.......#", "#B......#", "#BBBBB..#", "#########"}},
    {W, {"#########", "#BBBBB..#", "#B......#", "#.......#", "#.......#", "#.......#", "#########"}},
    // Five blocks sliding in one row stop one behind the other; none is pushed out of the row.
    {D, {"#########", "#..BBBBB#", "#......B#", "#.......#", "#.......#", "#.......#", "#########"}},
    {S, {"#########", "#.......#", "#.......#", "#.......#", "#......B#", "#..BBBBB#", "#########"}},
};

// Loose blocks of the stacking fixture after the level starts (gravity down) and after each turn:
// each fall stops against the wall or the block already resting there, so blocks pile up.
TEST(GravityBlocksTest, BlocksStackAfterEachTurn) {
    testing::LevelFixture level;
    level.load("stacking");
    ASSERT_TRUE(level.problems.empty());
    level.start();
    level.settle();
    EXPECT_TRUE(sameGrid(level.grid(), AT_START));
    for (const Turn& turn : TURNS) {
        level.press(turn.key);
        level.settle();
        EXPECT_TRUE(sameGrid(level.grid(), turn.after)) << "after the turn to key " << turn.key;
    }
    EXPECT_EQ(level.stage->dynamicArray.size(), 6u) << "no block left the level";
}

// The same through the game's own road: keys from the keyboard, turning relative to the current
// gravity (A is a quarter turn each time: down, left, up, right, down), the level container turned by a
// tween at the default turn speed while the stage waits.
TEST(GravityBlocksTest, BlocksStackAfterTurnsOfTheLevelContainer) {
    platform::Runtime runtime;
    LevelPlayHost host(runtime, "");
    host.play(readFixtureFile("levels/stacking.tmx"), "stacking");
    host.stage->resume(PuffetStage::PauseReason::Start); // the start card waits for a character otherwise
    runtime.advance(3000);
    EXPECT_TRUE(sameGrid(testing::LevelFixture::gridOf(*host.stage), AT_START));
    Grid before = AT_START;
    for (const Turn& turn : TURNS) {
        host.press(A);
        runtime.advance(300);
        EXPECT_TRUE(sameGrid(testing::LevelFixture::gridOf(*host.stage), before))
            << "nothing moves during the turn";
        runtime.advance(3000);
        EXPECT_EQ(PuffetKeyController::currentGravity, turn.key);
        EXPECT_TRUE(sameGrid(testing::LevelFixture::gridOf(*host.stage), turn.after))
            << "after the turn to key " << turn.key;
        before = turn.after;
    }
}

} // namespace
} // namespace puffet
