/*
 * Checks the random helpers against fixed seeds, so each run draws the same values. Exact results
 * are compared where chance cannot change them; otherwise the tests check ranges, a frequency or
 * the set of elements.
 */
#include "zarn2D/math/Random.h"

#include "zarn2D/math/Range.h"

#include <algorithm>
#include <gtest/gtest.h>

using zarn::Random;

TEST(Random, RandStringGivesLowerCaseLetters) {
    platform::Random rng(7);
    for (int i = 0; i < 50; ++i) {
        const std::string s = Random::randString(rng, 5);
        ASSERT_EQ(s.size(), 5u);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << s;
    }
}

TEST(Random, RandLetterDrawsExtrasAsOneMoreEntry) {
    platform::Random rng(11);
    int extras = 0;
    const int draws = 27000;
    for (int i = 0; i < draws; ++i)
        extras += Random::randLetter(rng, {"X"}) == "X";
    // The 26 letters and one extra make 27 equally likely entries, so about 27000 / 27 = 1000 hits
    // are expected. The margin of 150 is several standard deviations wide.
    EXPECT_NEAR(extras, draws / 27, 150);
}

TEST(Random, PicksAndShuffles) {
    platform::Random rng(3);
    // The result is a pointer, so an empty list can answer with null.
    EXPECT_EQ(Random::fromArray(rng, std::vector<int>{}), nullptr);
    const std::vector<std::string> letters{"a", "b", "c"};
    EXPECT_NE(std::find(letters.begin(), letters.end(), *Random::fromArray(rng, letters)), letters.end());
    std::vector<int> list{1, 2, 3};
    auto shuffled = Random::shuffleArray(rng, list);
    // Shuffling takes the elements out of the source list. Sorting the result then shows that none
    // was lost or doubled.
    EXPECT_TRUE(list.empty());
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3}));
}

TEST(Random, Colours) {
    platform::Random rng(5);
    EXPECT_EQ(Random::randColorHex32(rng, 255) >> 24, 0xFFu);
    // Without an argument the alpha is 55 in decimal, not 255.
    EXPECT_EQ(Random::randColorHex32(rng) >> 24, 55u);
    EXPECT_LE(Random::randColorHex(rng), 0xFFFFFFu);
    // A variation that can only push up is clamped to 255 per channel.
    EXPECT_EQ(Random::colorVariation(rng, 0xFFFFFF, zarn::Range(10, 20)), 0xFFFFFFu);
    EXPECT_EQ(Random::colorVariation(rng, 0x102030, zarn::Range(0, 0)), 0x102030u);
}
