/*
 * Plays small drawn levels to check that a breakable block holds like a wall until something
 * invincible runs into it, which smashes it and carries on. The tests take their pointers to the
 * blocks before started() is called, then compare isDead and the resting tile afterwards.
 */
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using test::AsciiLevel;

constexpr int RIGHT = 39;
constexpr double T = 32;

const std::map<char, std::string> LEGEND = {{'x', "puffet.puzzles.Breakable"},
                                            {'i', "puffet.blocks.FourDirInvincible"}};

void slideRight(AsciiLevel& level) {
    level.host.press(RIGHT);
    level.runtime.advance(1000);
}

TEST(Breakable, StopsTheCharacter) {
    AsciiLevel level({"#######", "#P..x.#", "#######"}, LEGEND);
    const auto breakable = level.hold("puffet.puzzles.Breakable");
    started(level);
    slideRight(level);
    // The breakable block is in column 4, so the slide from column 1 ends one tile short of it.
    EXPECT_EQ(level.player()->x(), 3 * T);
    EXPECT_FALSE(breakable->isDead);
}

TEST(Breakable, TheInvincibleCharacterPassesIntoItAndSmashesIt) {
    AsciiLevel level({"#######", "#P..x.#", "#######"}, LEGEND);
    const auto breakable = level.hold("puffet.puzzles.Breakable");
    started(level);
    // The off mark lies five moves past the present count, so the single slide below does not
    // reach it.
    PuffetStage::_puffetInvincibleOff = PuffetStage::_puffetMoves + 5;
    level.player()->addRef("invincible");
    slideRight(level);
    EXPECT_TRUE(breakable->isDead);
    EXPECT_EQ(level.player()->x(), 5 * T) << "on to the wall";
}

// 0 #####
// 1 #P#i#   the invincible block falls through the breakable one to the floor
// 2 ###x#
// 3 ###.#
// 4 #####
TEST(Breakable, TheInvincibleBlockFallsThroughItAndSmashesIt) {
    AsciiLevel level({"#####", "#P#i#", "###x#", "###.#", "#####"}, LEGEND);
    const auto block = level.hold("puffet.blocks.FourDirInvincible");
    const auto breakable = level.hold("puffet.puzzles.Breakable");
    started(level);
    EXPECT_TRUE(breakable->isDead);
    // From row 1 through the smashed tile in row 2 to row 3, just above the floor.
    EXPECT_EQ(block->y(), 3 * T);
}

// 0 #####
// 1 #P#B#   a loose block falls onto the breakable one and rests there
// 2 ###.#
// 3 ###x#
// 4 #####
TEST(Breakable, HoldsUpALooseBlock) {
    AsciiLevel level({"#####", "#P#B#", "###.#", "###x#", "#####"}, LEGEND);
    const auto block = level.hold("puffet.blocks.FourDir");
    const auto breakable = level.hold("puffet.puzzles.Breakable");
    started(level);
    EXPECT_FALSE(breakable->isDead);
    EXPECT_EQ(block->y(), 2 * T);
    EXPECT_TRUE(block->atRest);
}

} // namespace
} // namespace puffet
