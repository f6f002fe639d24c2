/*
 * Plays the egg and the exit together: the character's touch counts the egg, the egg fades and is
 * put aside, and the exit opens once none is left and takes a character that rests in it. The
 * fixture finds both bodies before the level starts, and each of its tests runs
 * slideUntilTheEggIsTaken(), which watches the static count in Star. The tests after the fixture
 * build their own level or a bare object.
 */
#include "puffet/puzzles/Exit.h"
#include "puffet/puzzles/ExitSprite.h"
#include "puffet/puzzles/Star.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

constexpr int RIGHT = 39;

// Searches in the order of objArray and gives null when no body has the type.
template <class T> std::shared_ptr<T> first(const zarn::ZarnStage& stage) {
    for (const auto& body : stage.objArray)
        if (auto found = std::dynamic_pointer_cast<T>(body)) return found;
    return nullptr;
}

// The character slides right over the egg and into the exit against the far wall.
struct ExitAndStarTest : ::testing::Test {
    testing::LevelFixture level;
    std::shared_ptr<puzzles::Star> star;
    std::shared_ptr<puzzles::Exit> exit;

    void SetUp() override {
        level.load("exit-and-star");
        ASSERT_TRUE(level.problems.empty());
        star = first<puzzles::Star>(*level.stage);
        exit = first<puzzles::Exit>(*level.stage);
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers unchecked.
        ASSERT_TRUE(star && exit);
        level.start();
        level.settle();
    }
    // Steps until the egg is counted, at most a second.
    void slideUntilTheEggIsTaken() {
        PuffetKeyController::_keyDown(RIGHT);
        // The count must be 0 on entry, or the loop ends without a step.
        for (int frame = 0; frame < 60 && puzzles::Star::starsCollected == 0; ++frame)
            level.steps(1);
        PuffetKeyController::_keyUp(RIGHT);
    }
};

TEST_F(ExitAndStarTest, TheEggCountsAtTheTouchAndVanishesFourFramesLater) {
    EXPECT_EQ(puzzles::Star::starsInLevel, 1);
    EXPECT_FALSE(exit->collidable) << "closed until every egg is taken";
    slideUntilTheEggIsTaken();
    ASSERT_EQ(puzzles::Star::starsCollected, 1);
    EXPECT_FALSE(star->isDead);
    level.steps(3);
    EXPECT_FALSE(star->isDead);
    // This fits a fade of a quarter per frame: 1, then 0.75, 0.5 and 0.25 after three, with the
    // fourth ending it.
    EXPECT_DOUBLE_EQ(star->display->alpha, 0.25);
    level.steps(1);
    EXPECT_TRUE(star->isDead);
    EXPECT_FALSE(star->display->visible);
    // The egg is moved far outside the level rather than taken out of objArray, so restoreStar()
    // still has a body to bring back.
    EXPECT_LT(star->x(), -10000);
    EXPECT_LT(star->y(), -10000);
    EXPECT_NE(std::find(level.stage->objArray.begin(), level.stage->objArray.end(), star),
              level.stage->objArray.end())
        << "a taken egg stays in the level for the undo";
    level.steps(10);
    EXPECT_EQ(puzzles::Star::starsCollected, 1) << "taken once";
}

TEST_F(ExitAndStarTest, RestoringAnEggTakesItBackAndReArmsIt) {
    slideUntilTheEggIsTaken();
    // The four frames let the fade finish, so it is a dead egg that is restored.
    level.steps(4);
    star->restoreStar();
    EXPECT_EQ(puzzles::Star::starsCollected, 0);
    ASSERT_EQ(star->affectors.size(), 1u) << "armed once";
    EXPECT_EQ(star->affectors.front().ref, "player");
}

TEST_F(ExitAndStarTest, TheOpenExitTakesTheCharacterOnlyAtRestInside) {
    auto& player = *level.stage->cameraTarget;
    slideUntilTheEggIsTaken();
    level.settle();
    EXPECT_EQ(player.x(), 7 * 32) << "the character rests inside the exit";
    // Thirty steps are about half a second at sixty a second, well past the opening delay.
    level.steps(30); // the exit opens 200 ms after the landing
    EXPECT_TRUE(exit->collidable) << "the exit opened once every egg was taken";
    EXPECT_EQ(exit->display->alpha, 0) << "used: only the character's win shows";
    EXPECT_TRUE(exit->affectors.empty()) << "the exit test succeeds once";
}

TEST(ExitPassTest, SlidingThroughAnOpenExitIsNoWin) {
    testing::LevelFixture level;
    level.add("puffet.blocks.Wall", 0, 0, 8, 1);
    level.add("puffet.blocks.Wall", 0, 2, 8, 1);
    level.add("puffet.blocks.Wall", 0, 1);
    level.add("puffet.blocks.Wall", 7, 1);
    auto player = level.add("puffet.players.Player", 1, 1);
    auto exit = std::dynamic_pointer_cast<puzzles::Exit>(level.add("puffet.puzzles.Exit", 3, 1));
    level.start();
    level.settle();
    // There is no egg here, so the test opens the exit itself; were it shut, sliding past would
    // prove nothing.
    level.stage->allowDoor();
    ASSERT_TRUE(exit->collidable);
    level.press(RIGHT);
    level.settle();
    EXPECT_EQ(player->x(), 6 * 32);
    EXPECT_EQ(exit->affectors.size(), 1u) << "still armed";
    EXPECT_EQ(exit->display->alpha, 1);
}

TEST(ExitTest, TheDirectionPicksTheArtAndTheWinPose) {
    struct Case {
        int direction;
        const char* art;
        const char* pose;
    };
    // The values 37 to 40 are the arrow keys, and 0, which is none of them, falls back to the
    // downward art and pose.
    for (const Case& c :
         {Case{37, "ExitLeft", "Left"}, Case{39, "ExitRight", "Right"}, Case{38, "ExitUp", "Up"},
          Case{40, "ExitDown", "Down"}, Case{0, "ExitDown", "Down"}}) {
        puzzles::Exit exit(c.direction);
        EXPECT_EQ(exit.spriteName, c.art);
        EXPECT_EQ(exit.winPose, c.pose);
    }
}

TEST(ExitSpriteTest, ANewExitShowsItsClosedFrameStopped) {
    puzzles::ExitSprite sprite("ExitDown");
    ASSERT_TRUE(sprite.sequences.contains("spin") && sprite.sequences.contains("appear"));
    EXPECT_EQ(sprite.sequences.at("spin")->frames.size(), 19u);
    EXPECT_EQ(sprite.sequences.at("appear")->frames.front(), "ExitDown_appear_01");
    EXPECT_EQ(sprite.currentSequence, sprite.sequences.at("appear"));
    EXPECT_FALSE(sprite.playing);
    EXPECT_EQ(sprite.onComplete, "spin");
}

} // namespace
} // namespace puffet
