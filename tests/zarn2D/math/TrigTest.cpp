/*
 * Checks direction names, angles, collision responses and line points with inputs whose results
 * can be worked out by hand.
 */
#include "zarn2D/math/Trig.h"

#include <cmath>
#include <gtest/gtest.h>

using platform::Point;
using zarn::Trig;

TEST(Trig, DirectionSectors) {
    struct Case {
        double degrees;
        std::string_view four, eight;
    };
    // A sector includes its starting angle: 45 is already "T" among four, while 44.9 is still "R".
    // With eight sectors both fall in "TR". Negative angles and full turns wrap, so 720 equals 0.
    const Case cases[] = {{0, "R", "R"},    {44.9, "R", "TR"}, {45, "T", "TR"},  {90, "T", "T"},
                          {135, "L", "TL"}, {180, "L", "L"},   {225, "B", "BL"}, {270, "B", "B"},
                          {-45, "R", "BR"}, {359, "R", "R"},   {720, "R", "R"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Trig::degreesTo4dir(c.degrees), c.four) << c.degrees;
        EXPECT_EQ(Trig::degreesTo8dir(c.degrees), c.eight) << c.degrees;
    }
    EXPECT_EQ(Trig::degreesTo4dir(NAN), Trig::UNKNOWN);
    EXPECT_EQ(Trig::degreesToKeys(90), 40);
}

TEST(Trig, AngleToCountsScreenCoordinates) {
    // Screen y grows downward, so a point 10 below gives 90.
    EXPECT_DOUBLE_EQ(Trig::angleTo({0, 0}, {0, 10}), 90);
    EXPECT_DOUBLE_EQ(Trig::angleTo({0, 0}, {-10, 0}), 180);
    EXPECT_DOUBLE_EQ(Trig::trueDegrees(-90), 270);
}

TEST(Trig, BoxCollisionExchangesAlongTheSnappedAxis) {
    // Centres 45 degrees apart snap to the vertical axis: y components swap, x stay, exactly.
    const auto r = Trig::boxCollision({10, 10}, {3, 1}, {0, 0}, {-2, 4});
    EXPECT_EQ(r.p1, (Point{3, 4}));
    EXPECT_EQ(r.p2, (Point{-2, 1}));
    // The second centre is 32 across and only 2 down, so the axis is horizontal: the x speeds swap
    // and each y stays.
    const auto side = Trig::boxCollision({0, 0}, {5, 0.5}, {32, 2}, {0, 0});
    EXPECT_EQ(side.p1, (Point{0, 0.5}));
    EXPECT_EQ(side.p2, (Point{5, 0}));
}

TEST(Trig, BallCollisionOfUnequalMasses) {
    // Masses 1 and 3 with speed 2 give (1 - 3) / 4 * 2 = -1 for the first ball and 2 * 1 / 4 * 2 =
    // 1 for the second.
    const auto r = Trig::ballCollision({0, 0}, {2, 0}, {10, 0}, {0, 0}, 1, 3);
    EXPECT_NEAR(r.p1.x, -1, 1e-12);
    EXPECT_NEAR(r.p2.x, 1, 1e-12);
    EXPECT_NEAR(r.p1.y, 0, 1e-12);
}

TEST(Trig, VectorsAndLinePoints) {
    Point n{0, -2};
    EXPECT_EQ(Trig::getVectorReflection({1, 1}, n), (Point{1, -1}));
    // The normal is scaled to length 1 in the caller's variable.
    EXPECT_EQ(n, (Point{0, -1}));
    const auto points = Trig::pointsOnLine({10, 0}, {0, 0}, 5);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front(), (Point{0, 0}));
    // Points start at the second argument in steps of 10 / 5 = 2, so the first argument's own
    // position is left out.
    EXPECT_EQ(points.back(), (Point{8, 0}));
}
