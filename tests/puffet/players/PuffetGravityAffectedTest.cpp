#include "puffet/players/PuffetGravityAffected.h"

#include "platform/Runtime.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/sprites/PlayerSprite.h"
#include "support/AsciiMap.h"
#include "support/LevelPlayHost.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace puffet {
namespace {

constexpr int RIGHT = 39;
constexpr double T = 32;

const std::map<char, std::string> LEGEND = {{'#', "puffet.blocks.Wall"},
                                            {'G', "puffet.players.PuffetGravityAffected"},
                                            {'x', "puffet.blocks.SpikesLeft"}};

class PuffetGravityAffectedTest : public testing::Test {
protected:
    void play(const std::vector<std::string>& rows, int levelIndex = 0) {
        host.levelIndex = levelIndex;
        host.play(asciiMap(rows, LEGEND), "walker_fixture");
        PuffetKeyController::reset();
        ASSERT_TRUE(stepUntil(runtime, [&] { return !host.stage->isPlayingIn; }));
        runtime.advance(1000);
        walker = dynamic_cast<players::PuffetGravityAffected*>(host.stage->cameraTarget.get());
    }
    // RIGHT for one frame, then how far the walker moved in each frame until it stopped.
    std::vector<double> walkRight() {
        std::vector<double> steps;
        PuffetKeyController::_keyDown(RIGHT);
        double before = walker->x();
        runtime.step();
        PuffetKeyController::_keyUp(RIGHT);
        while (walker->x() != before && steps.size() < 200) {
            steps.push_back(walker->x() - before);
            before = walker->x();
            runtime.step();
        }
        return steps;
    }

    platform::Runtime runtime;
    LevelPlayHost host{runtime, ""};
    players::PuffetGravityAffected* walker = nullptr;
};

// On a floor a walk moves 2.5 px in its first frame and 4 px in every later one; it stands on the
// floor with the standing frame of gravity S.
TEST_F(PuffetGravityAffectedTest, WalksAlongAFloorAndStandsOnIt) {
    play({"##########", "#G.......#", "##########"});
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->spriteName, "newPlayers/puffet_downStandS");
    const std::vector<double> steps = walkRight();
    ASSERT_GT(steps.size(), 50u);
    EXPECT_DOUBLE_EQ(steps[0], 2.5);
    for (size_t k = 1; k + 1 < steps.size(); ++k)
        ASSERT_DOUBLE_EQ(steps[k], 4) << "frame " << k;
    EXPECT_DOUBLE_EQ(walker->x(), 8 * T);
    EXPECT_DOUBLE_EQ(walker->y(), 1 * T);
    runtime.advance(500);
    EXPECT_EQ(walker->spriteName, "newPlayers/puffet_downStandS");
    EXPECT_DOUBLE_EQ(walker->face->y, 4) << "shifted toward the floor";
    EXPECT_TRUE(walker->face->visible);
    EXPECT_FALSE(walker->playerSprite()->visible);
}

// Off the edge of its floor the walk speeds up as the character's slide does, to 0.4 T per frame.
TEST_F(PuffetGravityAffectedTest, RunningOffTheFloorSpeedsUpToTheSlideCap) {
    play({
        "##############", //
        "#G...........#", //
        "###..........#", //
        "#............#", //
        "##############",
    });
    ASSERT_TRUE(walker);
    const std::vector<double> steps = walkRight();
    ASSERT_GT(steps.size(), 10u);
    EXPECT_DOUBLE_EQ(steps[1], 4);
    EXPECT_NEAR(*std::max_element(steps.begin(), steps.end()), 0.4 * T, 1e-9);
}

// The walker dies as the character does: the character's own animated picture shows its death.
TEST_F(PuffetGravityAffectedTest, DiesWithTheCharactersOwnPicture) {
    play({"#######", "#G...x#", "#######"});
    ASSERT_TRUE(walker);
    PuffetKeyController::_keyDown(RIGHT);
    runtime.step();
    PuffetKeyController::_keyUp(RIGHT);
    ASSERT_TRUE(stepUntil(runtime, [&] { return !walker->collidable; }));
    runtime.step();
    ASSERT_TRUE(walker->playerSprite());
    EXPECT_EQ(walker->playerSprite()->action(), "die");
    EXPECT_TRUE(walker->playerSprite()->visible);
    EXPECT_FALSE(walker->face->visible);
}

// In the air it falls when the stage taps gravity; at rest its frame follows the world's gravity and the
// side it leans on: in a corner, turned to gravity D, it stands against the right wall.
TEST_F(PuffetGravityAffectedTest, FallsAndStandsAsGravitySays) {
    play({"#######", "#.....#", "#..G..#", "#.....#", "#######"});
    ASSERT_TRUE(walker);
    EXPECT_DOUBLE_EQ(walker->y(), 2 * T);
    PuffetStage::restartGravity();
    runtime.advance(1000);
    EXPECT_DOUBLE_EQ(walker->y(), 3 * T);
    EXPECT_EQ(walker->spriteName, "newPlayers/puffet_downStandS");

    walkRight();
    host.press(38); // UP, into the top right corner
    runtime.advance(1000);
    ASSERT_DOUBLE_EQ(walker->x(), 5 * T);
    ASSERT_DOUBLE_EQ(walker->y(), 1 * T);
    host.press(68); // D
    runtime.advance(2000);
    EXPECT_EQ(walker->a_gravity, "D");
    EXPECT_EQ(walker->spriteName, "newPlayers/puffet_rightStandD");
    EXPECT_DOUBLE_EQ(walker->face->x, 4);
}

// Odd levels build it too, though the character rule would name a class that does not exist there.
TEST_F(PuffetGravityAffectedTest, OddLevelsBuildTheWalkerToo) {
    host.levelIndex = 1;
    host.play(asciiMap({"#####", "#G..#", "#####"}, LEGEND), "walker_fixture");
    EXPECT_TRUE(host.problems.empty());
    ASSERT_NE(host.stage->cameraTarget, nullptr);
    EXPECT_EQ(host.stage->cameraTarget->className, "puffet.players.PuffetGravityAffected");
}

} // namespace
} // namespace puffet
