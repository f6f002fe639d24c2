#include "support/LevelFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace puffet {
namespace {

using Grid = std::vector<std::string>;
constexpr int LEFT = 37, RIGHT = 39;

using testing::sameGrid;

struct WallCase {
    const char* name;
    const char* fixture;
    std::vector<int> arrows; // pressed one after the other, each move left to end
    Grid expected;
};

class FixedObstacles : public ::testing::TestWithParam<WallCase> {};

// The level starts (gravity down), the character makes its moves, and every body ends where the
// obstacles let it.
TEST_P(FixedObstacles, LetThroughWhatTheyShould) {
    const WallCase& c = GetParam();
    testing::LevelFixture level;
    level.load(c.fixture);
    ASSERT_TRUE(level.problems.empty());
    level.start();
    level.settle();
    for (int arrow : c.arrows) {
        level.press(arrow);
        level.settle();
    }
    EXPECT_TRUE(sameGrid(level.grid(), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Walls, FixedObstacles,
    ::testing::Values(
        // A falling block passes a one-way block of the gravity's direction and rests on the others.
        WallCase{"BlocksFallOnlyThroughOneWaysDown",
                 "oneway-blocks",
                 {},
                 {"#########", "#.......#", "#...B.B.#", "#.v.<.^.#", "#.B.....#", "#########"}},
        // The character crosses a one-way block the way it lets through...
        WallCase{"CharacterCrossesOneWayLeftMovingLeft",
                 "oneway-character",
                 {LEFT},
                 {"#########", "#.......#", "#.......#", "#P<...>.#", "#########"}},
        WallCase{"CharacterCrossesOneWayRightMovingRight",
                 "oneway-character",
                 {RIGHT},
                 {"#########", "#.......#", "#.......#", "#.<...>P#", "#########"}},
        // ...and stops at its face the other way.
        WallCase{"CharacterStopsAtOneWayLeftMovingRight",
                 "oneway-character",
                 {LEFT, RIGHT},
                 {"#########", "#.......#", "#.......#", "#P<...>.#", "#########"}},
        WallCase{"CharacterStopsAtOneWayRightMovingLeft",
                 "oneway-character",
                 {RIGHT, LEFT},
                 {"#########", "#.......#", "#.......#", "#.<...>P#", "#########"}},
        // A field for blocks only holds the block above it and lets the character through, and so
        // does the wall of the level's own character.
        WallCase{"CharacterOnlyWallsStopBlocksNotTheCharacter",
                 "character-walls",
                 {RIGHT},
                 {"##########", "#...B....#", "#...n....#", "#........#", "#...n..pP#", "##########"}},
        WallCase{"CharacterOnlyWallsLetTheCharacterBack",
                 "character-walls",
                 {RIGHT, LEFT},
                 {"##########", "#...B....#", "#...n....#", "#........#", "#P..n..p.#", "##########"}}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

TEST(SpikesTest, KillTheCharacterAndStopBlocks) {
    testing::LevelFixture level;
    level.load("spikes");
    level.start();
    level.settle();
    auto& player = *level.stage->cameraTarget;
    ASSERT_TRUE(player.collidable);
    EXPECT_TRUE(sameGrid(level.grid(), {"#########", "#.......#", "#....B..#", "#P...x..#", "#########"}))
        << "the block rests on the spikes";
    PuffetKeyController::_keyDown(RIGHT);
    for (int frame = 0; frame < 30 && player.collidable; ++frame)
        level.steps(1);
    PuffetKeyController::_keyUp(RIGHT);
    EXPECT_FALSE(player.collidable) << "the character slid into the spikes and is dying";
    EXPECT_LT(player.x(), 5 * 32) << "it died at the spikes";
}

} // namespace
} // namespace puffet
