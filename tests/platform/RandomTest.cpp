/*
 * Checks the random number generator against fixed sequences, over its ranges and for the
 * independence of its two shared streams. Each test seeds its generators with constants, so a run
 * draws the same numbers every time and even the statistical bounds cannot fail by chance.
 */
#include "platform/Random.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>

using platform::Random;

// Constants from the published xoshiro256** and splitmix64 reference code, seed 12345.
TEST(RandomTest, FixedSeedGivesTheReferenceSequence) {
    Random random(12345);
    const std::array<uint64_t, 5> expected = {0xBE6A36374160D49Bull, 0x214AAA0637A688C6ull,
                                              0xF69D16DE9954D388ull, 0x0C60048C4E96E033ull,
                                              0x8E2076AEED51C648ull};
    for (uint64_t value : expected)
        EXPECT_EQ(random.nextU64(), value);

    // Back to the start, so the fractions come from the same five words as above: 0xBE6A... / 2^64
    // is 0.7438..., 0x214A... / 2^64 is 0.1300...
    random.seed(12345);
    const std::array<double, 5> fractions = {0.74380816315658937, 0.13004553462783452, 0.96333449301285445,
                                             0.048340114836345816, 0.55518285532645617};
    for (double value : fractions)
        EXPECT_DOUBLE_EQ(random.next(), value);
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    Random random(7);
    const uint64_t first = random.nextU64();
    // Moves the state on, so that reseeding has something to undo.
    random.nextU64();
    random.seed(7);
    EXPECT_EQ(random.nextU64(), first);
    EXPECT_NE(Random(8).nextU64(), first);
}

TEST(RandomTest, NextStaysInUnitInterval) {
    Random random(1);
    for (int i = 0; i < 100000; ++i) {
        const double value = random.next();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
    }
}

TEST(RandomTest, NextIntCoversItsRangeEvenly) {
    Random random(99);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        const int value = random.nextInt(6);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 6);
        ++counts[value];
    }
    // 60000 / 6 is 10000 expected per value, so counts from 9501 to 10499 pass; the standard
    // deviation is about 91.
    for (int count : counts) {
        EXPECT_GT(count, draws / 6 - 500);
        EXPECT_LT(count, draws / 6 + 500);
    }
}

TEST(RandomTest, NextIntEdgeRanges) {
    Random random(3);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(random.nextInt(1), 0);
        EXPECT_EQ(random.nextInt(0), 0);
        EXPECT_EQ(random.nextInt(-5), 0);
        const int wide = random.nextInt(INT_MAX);
        EXPECT_GE(wide, 0);
        EXPECT_LT(wide, INT_MAX);
    }
}

TEST(RandomTest, GameplayAndCosmeticAreSeparateStreams) {
    Random::gameplay().seed(42);
    // Drawn from a generator of its own, so that working out the expected value does not advance
    // the gameplay stream.
    const uint64_t expected = Random(42).nextU64();
    Random::cosmetic().nextU64(); // effects drawing must not shift gameplay
    EXPECT_EQ(Random::gameplay().nextU64(), expected);
    EXPECT_NE(&Random::gameplay(), &Random::cosmetic());
}
