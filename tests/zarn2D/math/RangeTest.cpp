/*
 * Checks a numeric interval: how it orders its ends, caps values, measures fractions and overlaps,
 * and names where a value lies. Both ends belong to the interval, and NaN stands for an unset end.
 */
#include "zarn2D/math/Range.h"

#include <cmath>
#include <gtest/gtest.h>

using zarn::Range;

TEST(Range, TakesItsEndsInEitherOrderAndCaps) {
    const Range r(5, -5);
    EXPECT_EQ(r.lowerLimit, -5);
    EXPECT_EQ(r.upperLimit, 5);
    // The value of a range is its length, 5 - (-5) = 10, and the text form prints the same number.
    EXPECT_EQ(r.value(), 10);
    EXPECT_EQ(r.cap(7), 5);
    EXPECT_EQ(r.cap(-7), -5);
    EXPECT_EQ(r.cap(1.5), 1.5);
    EXPECT_TRUE(r.inRange(-5));
    EXPECT_TRUE(r.inRange(5));
    EXPECT_FALSE(r.inRange(5.01));
    EXPECT_EQ(r.toString(), "10");
}

TEST(Range, AnUnsetEndLeavesEveryValueThrough) {
    const Range r(NAN, 3);
    EXPECT_TRUE(std::isnan(r.lowerLimit));
    // One NaN end unsets both, so the given 3 is no longer a limit.
    EXPECT_TRUE(std::isnan(r.upperLimit));
    EXPECT_EQ(r.cap(42), 42);
    EXPECT_TRUE(r.inRange(42));
    EXPECT_TRUE(std::isnan(Range(0, 1).cap(NAN)));
}

TEST(Range, PercIsTheCappedFraction) {
    const Range r(10, 42);
    EXPECT_EQ(r.perc(10), 0);
    // (26 - 10) / (42 - 10) = 16 / 32 = 0.5. Values beyond the ends are capped first, so the
    // fraction stays within 0 and 1.
    EXPECT_EQ(r.perc(26), 0.5);
    EXPECT_EQ(r.perc(100), 1);
    EXPECT_EQ(r.perc(-100), 0);
}

TEST(Range, OverlapOfTwoRanges) {
    EXPECT_EQ(Range::overlap(Range(0, 10), Range(2, 5)), 3);  // first holds second
    EXPECT_EQ(Range::overlap(Range(2, 5), Range(0, 10)), 3);  // second holds first
    EXPECT_EQ(Range::overlap(Range(4, 12), Range(0, 10)), 6); // first starts inside second
    EXPECT_EQ(Range::overlap(Range(0, 10), Range(4, 12)), 6);
    EXPECT_EQ(Range::overlap(Range(0, 10), Range(0, 4)), 0); // same lower end
    EXPECT_EQ(Range::overlap(Range(0, 10), Range(10, 20)), 0);
}

TEST(Range, EvalNamesWhereAValueLies) {
    const Range r(0, 10);
    EXPECT_EQ(r.eval(0), Range::LOWER);
    EXPECT_EQ(r.eval(10), Range::UPPER);
    EXPECT_EQ(r.eval(-1), Range::BELOW);
    EXPECT_EQ(r.eval(11), Range::ABOVE);
    EXPECT_EQ(r.eval(5), Range::IN_RANGE);
    EXPECT_EQ(r.eval(NAN), Range::NOT_IN_RANGE);
    // `push` moves a value to the nearer end, and the exact middle goes up.
    EXPECT_EQ(r.push(4.9), 0);
    EXPECT_EQ(r.push(5), 10);
    EXPECT_EQ(r.fromPerc(2), 10);
}
