#include "support/LevelFixture.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using Grid = std::vector<std::string>;
constexpr int W = 87, A = 65, S = 83, D = 68;

::testing::AssertionResult sameGrid(const Grid& actual, const Grid& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "got, expected:\n";
    for (size_t row = 0; row < std::max(actual.size(), expected.size()); ++row)
        failure << (row < actual.size() ? actual[row] : "") << "   "
                << (row < expected.size() ? expected[row] : "") << "\n";
    return failure;
}

// Loose blocks of the stacking fixture after the level starts (gravity down) and after each turn:
// each fall stops against the wall or the block already resting there, so blocks pile up.
TEST(GravityBlocksTest, BlocksStackAfterEachTurn) {
    testing::LevelFixture level;
    level.load("stacking");
    ASSERT_TRUE(level.problems.empty());
    level.start();
    level.settle();
    EXPECT_TRUE(sameGrid(level.grid(), {"#########", //
                                        "#.......#", //
                                        "#.......#", //
                                        "#.......#", //
                                        "#.B.....#", //
                                        "#BB..BBB#", //
                                        "#########"}));
    struct Turn {
        int key;
        Grid after;
    };
    const Turn turns[] = {
        {A, {"#########", "#.......#", "#.......#", "#.......#", "#B......#", "#BBBBB..#", "#########"}},
        {W, {"#########", "#BBBBB..#", "#B......#", "#.......#", "#.......#", "#.......#", "#########"}},
        // Five blocks sliding in one row stop one behind the other; none is pushed out of the row.
        {D, {"#########", "#..BBBBB#", "#......B#", "#.......#", "#.......#", "#.......#", "#########"}},
        {S, {"#########", "#.......#", "#.......#", "#.......#", "#......B#", "#..BBBBB#", "#########"}},
    };
    for (const Turn& turn : turns) {
        level.press(turn.key);
        level.settle();
        EXPECT_TRUE(sameGrid(level.grid(), turn.after)) << "after the turn to key " << turn.key;
    }
    EXPECT_EQ(level.stage->dynamicArray.size(), 6u) << "no block left the level";
}

} // namespace
} // namespace puffet
