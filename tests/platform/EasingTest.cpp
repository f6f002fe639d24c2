/*
 * Checks the easing curves from a table. Each row holds a family's three curves and the value of
 * its "in" form at one half, and one loop works out from that single number what the other two
 * forms must return. A new row is enough to put another family through the same checks.
 */
#include "platform/Easing.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Family {
    std::string name;
    EaseFn in, out, inOut;
    double inAtHalf; // the "in" curve at t = 0.5
};

// The power curves give 0.5 squared, cubed and so on; sine is 1 - cos(pi/4) and circ is 1 -
// sqrt(0.75).
const std::vector<Family> FAMILIES = {
    {"quad", ease::quadIn, ease::quadOut, ease::quadInOut, 0.25},
    {"cubic", ease::cubicIn, ease::cubicOut, ease::cubicInOut, 0.125},
    {"quart", ease::quartIn, ease::quartOut, ease::quartInOut, 0.0625},
    {"quint", ease::quintIn, ease::quintOut, ease::quintInOut, 0.03125},
    {"sine", ease::sineIn, ease::sineOut, ease::sineInOut, 0.2928932},
    {"expo", ease::expoIn, ease::expoOut, ease::expoInOut, 0.03125},
    {"circ", ease::circIn, ease::circOut, ease::circInOut, 0.1339746},
    {"back", ease::backIn, ease::backOut, ease::backInOut, -0.0876975},
    {"elastic", ease::elasticIn, ease::elasticOut, ease::elasticInOut, -0.015625},
    {"bounce", ease::bounceIn, ease::bounceOut, ease::bounceInOut, 0.234375},
};

} // namespace

TEST(Easing, EveryCurveRunsFromZeroToOneAndItsOutAndInOutFormsMirrorIt) {
    for (const auto& family : FAMILIES) {
        SCOPED_TRACE(family.name);
        for (EaseFn curve : {family.in, family.out, family.inOut}) {
            EXPECT_NEAR(curve(0), 0, 1e-12);
            EXPECT_NEAR(curve(1), 1, 1e-12);
        }
        // The table's values are rounded to seven decimals, hence 1e-6 here; relations that need
        // no table value are held to 1e-12.
        EXPECT_NEAR(family.in(0.5), family.inAtHalf, 1e-6);
        EXPECT_NEAR(family.out(0.5), 1 - family.inAtHalf, 1e-6);
        EXPECT_NEAR(family.inOut(0.5), 0.5, 1e-12);
        for (double t : {0.1, 0.3, 0.7}) {
            // For quad at t = 0.1, out gives 0.19, and so does 1 - 0.9 * 0.9.
            EXPECT_NEAR(family.out(t), 1 - family.in(1 - t), 1e-12);
            // The first half of inOut is the "in" curve at half size: quad at t = 0.3 gives 0.045
            // on both sides.
            EXPECT_NEAR(family.inOut(t / 2), family.in(t) / 2, 1e-12);
        }
    }
}

TEST(Easing, TheDefaultIsQuadraticOutAndBackOutOvershootsThenSettles) {
    EXPECT_EQ(ease::DEFAULT, ease::quadOut);
    EXPECT_DOUBLE_EQ(ease::quadOut(0.5), 0.75);
    EXPECT_DOUBLE_EQ(ease::linear(0.3), 0.3);
    // Only points between the ends are sampled, and the curve ends at 1, so a peak above 1.05 is
    // the overshoot itself.
    double peak = 0;
    for (int i = 1; i < 100; ++i)
        peak = std::max(peak, ease::backOut(i / 100.0));
    EXPECT_GT(peak, 1.05);
    EXPECT_LT(peak, 1.15);
}
