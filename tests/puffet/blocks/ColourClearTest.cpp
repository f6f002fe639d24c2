/*
 * Builds small levels from rows of characters and checks which ColourClear blocks vanish on
 * meeting, how the static count of those left follows, and when clearing them wins the level. Each
 * meeting is checked both in the stage's objects and in the counter, so the two cannot drift apart
 * unnoticed. The last test looks at the tags and sprite names of single blocks, without a level.
 */
#include "puffet/blocks/ColourClear.h"

#include "support/AsciiLevel.h"

#include <cstring>
#include <gtest/gtest.h>

namespace puffet {
namespace {

using blocks::ColourClear;
using test::AsciiLevel;

// The last letter of the type name becomes the block's colourType: a gives A, while c gives an
// empty one.
const std::map<char, std::string> LEGEND = {{'a', "puffet.blocks.ColourClearA"},
                                            {'b', "puffet.blocks.ColourClearB"},
                                            {'c', "puffet.blocks.ColourClear"},
                                            {'w', "puffet.settings.ClearColoursToWin"}};

// The bar after each block keeps a plain one visible: its colourType is empty, so it shows as a
// lone bar.
std::string survivors(AsciiLevel& level) {
    std::string left;
    for (const auto& body : level.stage().objArray)
        if (auto* colour = dynamic_cast<ColourClear*>(body.get())) left += colour->colourType + "|";
    return left;
}

struct Meeting {
    const char* name;
    std::vector<std::string> rows;
    const char* left; // the letters still in the level, in build order, "|" after each
};

class ColourBlocksMeeting : public ::testing::TestWithParam<Meeting> {};

TEST_P(ColourBlocksMeeting, ClearOnlyTheirOwnColour) {
    AsciiLevel level(GetParam().rows, LEGEND);
    // Both blocks are counted before play starts. The counter is static, so anything left over
    // from an earlier case in the same run would show here.
    EXPECT_EQ(ColourClear::colorClearsInLevel, 2);
    started(level);
    EXPECT_EQ(survivors(level), GetParam().left);
    // One bar per survivor: A|B| counts 2, an empty string 0.
    EXPECT_EQ(ColourClear::colorClearsInLevel,
              std::count(GetParam().left, GetParam().left + std::strlen(GetParam().left), '|'));
    EXPECT_FALSE(level.stage().won()) << "no clear-colours setting";
}

// Blocks meet side by side or one above the other; diagonal ones stay. The plain block is
// one-sided: next to an A it removes the A and remains, yet two plain ones remove each other.
INSTANTIATE_TEST_SUITE_P(
    ColourClear, ColourBlocksMeeting,
    ::testing::Values(
        Meeting{"SameLetterSideBySide", {"######", "#P#..#", "###aa#", "######"}, ""},
        Meeting{"SameLetterFallingOntoAnother", {"#####", "#P#a#", "###.#", "###.#", "###a#", "#####"}, ""},
        Meeting{"SameLetterStacked", {"#####", "#P#a#", "###a#", "#####"}, ""},
        Meeting{"OtherLetters", {"######", "#P#..#", "###ab#", "######"}, "A|B|"},
        Meeting{"DiagonalNeighbours", {"######", "#P#.a#", "###a##", "######"}, "A|A|"},
        Meeting{"PlainClearsALetter", {"######", "#P#..#", "###ca#", "######"}, "|"},
        Meeting{"TwoPlainOnes", {"######", "#P#..#", "###cc#", "######"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourClear, ClearingTheLastOneUnderTheSettingWinsTheLevelATenthOfASecondLater) {
    AsciiLevel level({"w######", "#P#...#", "###a.a#", "#######"}, LEGEND);
    ASSERT_TRUE(PuffetStage::_clearColoursToWin);
    // The count and the key press wait until the level's play-in is over.
    ASSERT_TRUE(level.stepUntil([&] { return !level.stage().isPlayingIn; }));
    EXPECT_EQ(ColourClear::colorClearsInLevel, 2);
    // The block in column 3 already has the wall at its left, so the one from column 5 comes to
    // meet it.
    level.host.press(65); // both slide left: the second onto the first
    ASSERT_TRUE(level.stepUntil([&] { return ColourClear::colorClearsInLevel == 0; }, 2000));
    const int64_t cleared = level.runtime.now();
    ASSERT_TRUE(level.stepUntil([&] { return level.stage().won(); }, 500));
    // Both moments are seen only when stepUntil checks its condition, so the 100 ms gap gets a
    // margin of 20.
    EXPECT_NEAR(double(level.runtime.now() - cleared), 100, 20);
    // Asserted, not just expected, because front() on an empty container is undefined.
    ASSERT_EQ(level.host.records.size(), 1u);
    EXPECT_TRUE(level.host.records.front().completed);
}

// The third tag is colourclear plus the letter in lower case. Without a letter it equals the tag
// that lettered blocks carry as well, so the plain block's own tag also fits a D, while the D's
// colourcleard is missing from the plain one.
TEST(ColourClear, ThePlainBlockCarriesEveryColourBlocksTag) {
    ColourClear plain("");
    EXPECT_EQ(plain.refs, (std::vector<std::string>{"colourclear", "physobj", "colourclear"}));
    EXPECT_EQ(plain.spriteName, "ColourClear_");
    ColourClear lettered("D");
    EXPECT_EQ(lettered.refs, (std::vector<std::string>{"colourclear", "physobj", "colourcleard"}));
    EXPECT_EQ(lettered.spriteName, "ColourClear_D");
    EXPECT_FALSE(lettered.hasRef("solid"));
}

} // namespace
} // namespace puffet
