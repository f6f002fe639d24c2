#include "platform/ColorTransform.h"
#include "platform/Sprite.h"
#include "puffet/puzzles/Star.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using test::AsciiLevel;

constexpr uint32_t TINT = 0x3E8FAB;

// The stage lighting the pause panel's counters, stood in for by three plain sprites as the panel
// prepares them: dimmed and fully tinted.
class EggCountersTest : public testing::Test {
protected:
    void SetUp() override {
        for (auto& counter : counters) {
            counter = std::make_shared<platform::Sprite>();
            // untouched() compares against this alpha and tint, so the values must change
            // together.
            counter->alpha = 0.8;
            counter->colorTransform = platform::ColorTransform::tint(TINT, 1);
        }
        // The host shares these sprites with the fixture, so the tests see what the stage does to
        // them.
        level.host.eggs = counters;
        egg = level.first("puffet.puzzles.Star");
        ASSERT_NE(egg, nullptr);
    }
    void TearDown() override { puzzles::Star::starsCollected = 0; }

    // The stage told of the n-th egg of the level, as the egg's pick-up fade ends.
    void collect(int n) {
        // Set before the call, since onCollect() is given only the egg and not its number.
        puzzles::Star::starsCollected = n;
        level.stage().onCollect(*egg);
    }
    bool lit(int i) const {
        return counters[size_t(i)]->alpha == 1 &&
               counters[size_t(i)]->colorTransform == platform::ColorTransform();
    }
    bool untouched(int i) const {
        return counters[size_t(i)]->alpha == 0.8 &&
               counters[size_t(i)]->colorTransform == platform::ColorTransform::tint(TINT, 1);
    }

    // One egg is enough: collect() passes the same one each time and varies only the count.
    AsciiLevel level{{"########", "#P..*..#", "########"}};
    zarn::ZarnObj* egg = nullptr;
    std::array<std::shared_ptr<platform::DisplayObject>, 3> counters;
};

TEST_F(EggCountersTest, EachEggLightsItsOwnCounterAfterAPauseAndLeavesTheOthers) {
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const int i = n - 1;
        collect(n);
        level.runtime.advance(590);
        EXPECT_TRUE(untouched(i)) << "nothing moves for the first 0.6 s";
        // 590 + 310 = 900 ms is halfway through a fade that runs from 600 to 1200 ms. The next 310
        // ms reach 1210, just past its end.
        level.runtime.advance(310);
        EXPECT_GT(counters[size_t(i)]->alpha, 0.8);
        EXPECT_LT(counters[size_t(i)]->alpha, 1);
        EXPECT_LT(counters[size_t(i)]->colorTransform.redMultiplier, 1) << "the tint is half taken off";
        // A full tint has a multiplier of 0 and an untinted sprite 1, so a value between them
        // shows the tint coming off gradually.
        EXPECT_GT(counters[size_t(i)]->colorTransform.redMultiplier, 0);
        level.runtime.advance(310);
        EXPECT_TRUE(lit(i));
        EXPECT_TRUE(untouched(2));
        level.runtime.advance(3000);
        EXPECT_TRUE(lit(i)) << "a counter stays lit until the third egg";
    }
}

TEST_F(EggCountersTest, TheThirdEggSendsAllThreeAwayTheLastLitFirst) {
    for (int n = 1; n <= 3; ++n) {
        collect(n);
        // Each egg's own fade is over before the next is collected, so the three don't overlap.
        level.runtime.advance(1210);
    }
    // The third was collected 1.21 s ago: it is lit, and the fades start at 1.6, 1.8 and 2 s.
    ASSERT_TRUE(lit(0) && lit(1) && lit(2));
    const auto alphas = [&] {
        return std::array{counters[0]->alpha, counters[1]->alpha, counters[2]->alpha};
    };
    level.runtime.advance(490); // 1.7 s
    EXPECT_LT(alphas()[2], 1);
    EXPECT_EQ(alphas()[1], 1);
    EXPECT_EQ(alphas()[0], 1);
    level.runtime.advance(200); // 1.9 s
    EXPECT_LT(alphas()[1], 1);
    EXPECT_EQ(alphas()[0], 1);
    // The fades began 0.5, 0.3 and 0.1 s ago for counters 2, 1 and 0, so the alphas must fall from
    // counter 0 to counter 2.
    level.runtime.advance(200); // 2.1 s
    EXPECT_LT(alphas()[0], 1);
    EXPECT_GT(alphas()[0], alphas()[1]);
    EXPECT_GT(alphas()[1], alphas()[2]);
    level.runtime.advance(600); // 2.7 s
    EXPECT_EQ(alphas(), (std::array{0.0, 0.0, 0.0}));
}

TEST_F(EggCountersTest, CountsBeyondThreeChangeNoCounter) {
    // A count of 4 would mean index 3, one past the last counter.
    collect(4);
    level.runtime.advance(3000);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(untouched(i)) << i;
}

TEST_F(EggCountersTest, WithoutThePausePanelTheBurstStillPlays) {
    // Only the host loses the counters. The fixture still holds them, so untouched(0) can show
    // that the stage kept no hold on them from before.
    level.host.eggs = {};
    platform::Sprite& screen = *level.runtime.stage;
    const int before = screen.numChildren();
    collect(1);
    EXPECT_EQ(screen.numChildren(), before + 10);
    level.runtime.advance(3000);
    EXPECT_TRUE(untouched(0));
    EXPECT_EQ(screen.numChildren(), before);
}

} // namespace
} // namespace puffet
