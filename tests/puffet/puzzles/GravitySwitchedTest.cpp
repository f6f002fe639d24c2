/*
 * Turns the world's gravity and checks when blocks that depend on it are solid, which picture they
 * show and what happens to a body above or inside them. Most tests play a level, where gravity
 * turns through key presses, while one sets key states directly and calls respondGravity() on
 * blocks that belong to no level. PuffetKeyController keeps keys and gravity in static state, so
 * that test resets it at the start.
 */
#include "puffet/puzzles/GravitySwitched.h"

#include "puffet/puzzles/InvisOnRight.h"
#include "puffet/puzzles/VisOnRight.h"
#include "support/AsciiLevel.h"
#include "zarn2D/rendering/AnimatedBitmap.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using puzzles::GravitySwitched;
using test::AsciiLevel;

// Character codes of the capital letters. They serve both as the keys pressed and as the values
// compared with currentGravity.
constexpr int W = 87, A = 65, S = 83, D = 68;
constexpr double T = 32;

const char* frameOf(int key) {
    return key == W ? "w" : key == A ? "a" : key == S ? "s" : "d";
}

// The character boxed in at the left; the eight blocks in a row along the top, away from everything.
const std::vector<std::string> ROW = {"############", "##12345678.#", "#P#........#", "############"};
const std::map<char, std::string> EIGHT = {
    {'1', "puffet.puzzles.VisOnUp"},     {'2', "puffet.puzzles.VisOnDown"},
    {'3', "puffet.puzzles.VisOnLeft"},   {'4', "puffet.puzzles.VisOnRight"},
    {'5', "puffet.puzzles.InvisOnUp"},   {'6', "puffet.puzzles.InvisOnDown"},
    {'7', "puffet.puzzles.InvisOnLeft"}, {'8', "puffet.puzzles.InvisOnRight"}};

// Whether each class is solid under gravity S, A, W and D (the turn keys pressed below go S to A to W to
// D, a quarter turn each).
const std::map<std::string, std::array<bool, 4>> SOLID = {
    {"puffet.puzzles.VisOnUp", {false, false, true, false}},
    {"puffet.puzzles.VisOnDown", {true, false, false, false}},
    {"puffet.puzzles.VisOnLeft", {false, true, false, false}},
    {"puffet.puzzles.VisOnRight", {false, false, false, true}},
    {"puffet.puzzles.InvisOnUp", {true, true, false, true}},
    {"puffet.puzzles.InvisOnDown", {false, true, true, true}},
    {"puffet.puzzles.InvisOnLeft", {true, false, true, true}},
    {"puffet.puzzles.InvisOnRight", {true, true, true, false}}};

TEST(GravitySwitched, EachBlockIsSolidUnderItsOwnGravitiesAndShowsTheFrameOfTheLast) {
    AsciiLevel level(ROW, EIGHT);
    std::vector<GravitySwitched*> blocks;
    for (const auto& body : level.stage().objArray)
        if (auto* block = dynamic_cast<GravitySwitched*>(body.get())) blocks.push_back(block);
    ASSERT_EQ(blocks.size(), 8u);
    started(level);
    const int gravities[] = {S, A, W, D};
    for (int g = 0; g < 4; ++g) {
        // A turns the world by a quarter from wherever it is, so pressing the same key three times
        // passes through A, W and D. The first round keeps the S that the level starts with.
        if (g > 0) turn(level, A);
        ASSERT_EQ(PuffetKeyController::currentGravity, gravities[g]);
        for (GravitySwitched* block : blocks) {
            // The four flags of SOLID are in the same order as gravities, so g indexes both.
            const bool solid = SOLID.at(block->className)[size_t(g)];
            EXPECT_EQ(block->collidable, solid) << block->className << " under " << frameOf(gravities[g]);
            // Counting shows a tag added twice, which a plain test for its presence would miss.
            EXPECT_EQ(std::count(block->refs.begin(), block->refs.end(), "solid"), solid ? 1 : 0)
                << block->className;
            auto& picture = dynamic_cast<zarn::rendering::AnimatedBitmap&>(*block->sprite);
            EXPECT_EQ(picture.bitmapData, picture.frames.at(frameOf(gravities[g]))) << block->className;
            EXPECT_EQ(block->x(), block->initX) << "never moves";
        }
    }
}

TEST(GravitySwitched, WithSAndAnotherGravityKeyDownSDecides) {
    PuffetKeyController::reset();
    puzzles::VisOnRight visOn;
    puzzles::InvisOnRight invisOn;
    // D alone makes the first block solid and the second open. S added to it swaps both, though D
    // is still down.
    PuffetKeyController::keyIsDown(D, true);
    visOn.respondGravity();
    invisOn.respondGravity();
    EXPECT_TRUE(visOn.collidable);
    EXPECT_FALSE(invisOn.collidable);
    PuffetKeyController::keyIsDown(S, true);
    visOn.respondGravity();
    invisOn.respondGravity();
    EXPECT_FALSE(visOn.collidable);
    EXPECT_FALSE(visOn.hasRef("solid"));
    EXPECT_TRUE(invisOn.collidable);
    PuffetKeyController::reset();
    visOn.respondGravity();
    EXPECT_FALSE(visOn.collidable) << "with no gravity key down nothing changes";
}

// A character in the same tile as a block that is open under S; a quarter turn to A closes it.
TEST(GravitySwitched, TurningSolidOverTheCharacterKillsIt) {
    platform::Runtime runtime;
    LevelPlayHost host(runtime, "");
    // The walls leave one free tile, (1, 1), shared by the character and a VisOnLeft block, which
    // is open under S. The character can neither slide nor fall out of it before the turn.
    host.play(levelMapText(3, 3,
                           {{"puffet.blocks.Wall", 0, 0, 3, 1},
                            {"puffet.blocks.Wall", 0, 2, 3, 1},
                            {"puffet.blocks.Wall", 0, 1},
                            {"puffet.blocks.Wall", 2, 1},
                            {"puffet.puzzles.VisOnLeft", 1, 1},
                            {"puffet.players.Player", 1, 1}}),
              "closing");
    auto& player = *host.stage->cameraTarget;
    // The opening must be over before the key is pressed; the two asserts also make sure the
    // character was still solid until then.
    runtime.advance(3000);
    ASSERT_FALSE(host.stage->isPlayingIn);
    ASSERT_TRUE(player.collidable);
    host.press(A);
    runtime.advance(450);
    EXPECT_FALSE(player.collidable) << "dying";
    EXPECT_EQ(PuffetKeyController::currentGravity, A);
}

struct Ground {
    const char* typeName;
    double restingRow; // of the loose block falling from row 1
};

class GravitySwitchedGround : public ::testing::TestWithParam<Ground> {};

// 0 #####
// 1 #P#B#   a loose block above the gravity-switched one
// 2 ###.#
// 3 ###o#
// 4 ###.#
// 5 #####
TEST_P(GravitySwitchedGround, IsGroundOnlyWhileSolid) {
    AsciiLevel level({"#####", "#P#B#", "###.#", "###o#", "###.#", "#####"}, {{'o', GetParam().typeName}});
    started(level);
    EXPECT_EQ(level.first("puffet.blocks.FourDir")->y(), GetParam().restingRow * T);
}

// Both run under S. VisOnDown is then solid in row 3 and holds the loose block at row 2;
// InvisOnDown is open, so the block drops through to row 4, just above the floor.
INSTANTIATE_TEST_SUITE_P(GravitySwitched, GravitySwitchedGround,
                         ::testing::Values(Ground{"puffet.puzzles.VisOnDown", 2},
                                           Ground{"puffet.puzzles.InvisOnDown", 4}));

} // namespace
} // namespace puffet
