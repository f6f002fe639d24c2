#include "puffet/base/PuffetKeyController.h"
#include "puffet/puzzles/Star.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using test::AsciiLevel;

constexpr int RIGHT = 39;

// Slides the character over the level's egg and steps until the egg's pick-up fade has ended.
puzzles::Star* takeTheEgg(AsciiLevel& level) {
    auto* egg = level.first<puzzles::Star>("puffet.puzzles.Star");
    EXPECT_TRUE(level.stepUntil([&] { return !level.stage().isPlayingIn; }));
    PuffetKeyController::keyIsDown(RIGHT, true);
    level.runtime.step();
    PuffetKeyController::keyIsDown(RIGHT, false);
    EXPECT_TRUE(level.stepUntil([&] { return egg->isDead; }, 2000));
    return egg;
}

TEST(CollectBurst, ATakenEggScattersTenDotsOnTopOfTheDisplayThatGoAgain) {
    AsciiLevel level({"########", "#P..*..#", "########"});
    platform::Sprite& screen = *level.runtime.stage;
    const int before = screen.numChildren();
    takeTheEgg(level);
    ASSERT_EQ(screen.numChildren(), before + 10);
    const auto dot = screen.getChildAt(screen.numChildren() - 1);
    EXPECT_DOUBLE_EQ(dot->alpha, 1);
    // They scatter, then fade on their way to where the eggs are counted.
    level.runtime.advance(150);
    EXPECT_GT(dot->alpha, 0.6);
    level.runtime.advance(2000);
    EXPECT_EQ(screen.numChildren(), before);
}

TEST(CollectBurst, TheLevelsEndTakesItsDotsAway) {
    AsciiLevel level({"########", "#P..*..#", "########"});
    platform::Sprite& screen = *level.runtime.stage;
    const int before = screen.numChildren();
    takeTheEgg(level);
    level.stage().end();
    EXPECT_EQ(screen.numChildren(), before);
    level.runtime.advance(2000);
    EXPECT_EQ(screen.numChildren(), before);
}

} // namespace
} // namespace puffet
