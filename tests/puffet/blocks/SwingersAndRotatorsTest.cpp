#include "puffet/blocks/GravityBar.h"
#include "puffet/blocks/Swinger.h"
#include "support/AsciiLevel.h"
#include "zarn2D/rendering/AnimatedBitmap.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using blocks::GravityBar;
using test::AsciiLevel;

constexpr int W = 87, A = 65, S = 83, D = 68;
constexpr double T = 32;

const platform::BitmapData* shown(const GravityBar& bar) {
    return bar.sprite->bitmapData.get();
}

// Where a bar lies under one gravity, in tiles from its anchor, and the frame it shows.
struct Placement {
    int gravity;
    double x, y, width, height;
    const char* frame;
};

struct BarCase {
    const char* typeName;
    std::array<Placement, 4> placements; // in the order S, A, W, D that quarter turns reach
};

class BarPlacement : public ::testing::TestWithParam<BarCase> {};

// The bar's anchor in the middle of an open room, the character boxed in at a corner.
TEST_P(BarPlacement, FollowsEachGravityWithItsRectangleAndFrame) {
    AsciiLevel level({"#############", "#P#.........#", "###.........#", "#...........#", "#...........#",
                      "#...........#", "#.....o.....#", "#...........#", "#...........#", "#...........#",
                      "#...........#", "#...........#", "#############"},
                     {{'o', GetParam().typeName}});
    auto* bar = level.first<GravityBar>(GetParam().typeName);
    ASSERT_TRUE(bar);
    started(level);
    for (size_t g = 0; g < 4; ++g) {
        const Placement& p = GetParam().placements[g];
        if (g > 0) turn(level, A);
        ASSERT_EQ(PuffetKeyController::currentGravity, p.gravity);
        const platform::Rectangle expected{(6 + p.x) * T, (6 + p.y) * T, p.width * T, p.height * T};
        EXPECT_EQ(bar->rect(), expected) << p.frame;
        EXPECT_EQ(bar->x(), expected.x) << p.frame;
        EXPECT_EQ(bar->y(), expected.y) << p.frame;
        EXPECT_EQ(bar->spriteName, p.frame);
        const auto& frames = dynamic_cast<zarn::rendering::AnimatedBitmap&>(*bar->sprite).frames;
        EXPECT_EQ(shown(*bar), frames.at(p.frame).get()) << p.frame;
        EXPECT_EQ(bar->initX, 6 * T) << "the anchor stays where it was placed";
    }
    EXPECT_TRUE(level.player()->collidable);
}

INSTANTIATE_TEST_SUITE_P(SwingersAndRotators, BarPlacement,
                         ::testing::Values(BarCase{"puffet.blocks.Swinger",
                                                   {{{S, 0, 0, 1, 3, "SwingerDown"},
                                                     {A, -2, 0, 3, 1, "SwingerLeft"},
                                                     {W, 0, -2, 1, 3, "SwingerUp"},
                                                     {D, 0, 0, 3, 1, "SwingerRight"}}}},
                                           BarCase{"puffet.blocks.RotatorHorz",
                                                   {{{S, -2, 0, 5, 1, "RotatorHorzS"},
                                                     {A, 0, -2, 1, 5, "RotatorHorzA"},
                                                     {W, -2, 0, 5, 1, "RotatorHorzW"},
                                                     {D, 0, -2, 1, 5, "RotatorHorzD"}}}},
                                           BarCase{"puffet.blocks.RotatorVert",
                                                   {{{S, 0, -2, 1, 5, "RotatorVertS"},
                                                     {A, -2, 0, 5, 1, "RotatorVertA"},
                                                     {W, 0, -2, 1, 5, "RotatorVertW"},
                                                     {D, -2, 0, 5, 1, "RotatorVertD"}}}}));

// The length is five times the placed size, the offset two tiles whatever that size.
TEST(SwingersAndRotators, ARotatorTwoTilesWideIsTenTilesLong) {
    platform::Runtime runtime;
    LevelPlayHost host(runtime, "");
    host.play(levelMapText(16, 8,
                           {{"puffet.blocks.Wall", 0, 0, 16, 1},
                            {"puffet.blocks.Wall", 0, 7, 16, 1},
                            {"puffet.blocks.Wall", 0, 1, 1, 6},
                            {"puffet.blocks.Wall", 15, 1, 1, 6},
                            {"puffet.blocks.RotatorHorz", 4, 3, 2, 1},
                            {"puffet.players.Player", 1, 6}}),
              "long bar");
    runtime.advance(3000);
    const GravityBar* bar = nullptr;
    for (const auto& body : host.stage->objArray)
        if (auto* found = dynamic_cast<GravityBar*>(body.get())) bar = found;
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->rect(), (platform::Rectangle{2 * T, 3 * T, 10 * T, T}));
}

// 0 #########
// 1 #.s.P#..#   the swinger's anchor at column 2, the character further right on a ledge
// 2 #...#...#
// 3 #.......#
// 4 #########
// Under S the swinger hangs over rows 1 to 3; a turn to D swings it over columns 2 to 4 of row 1.
struct TurnCase {
    int column; // of the character
    bool crushed;
};

class SwingerTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SwingerTurn, AQuarterTurnCrushesTheCharacterInAnyTileTheSwingerNowCovers) {
    const size_t c = size_t(GetParam().column);
    std::string ledge = "#.s.....#", floor = "#.......#";
    ledge[c] = 'P';
    ledge[c + 1] = '#'; // so that the character stays put under D
    floor[c] = '#';
    AsciiLevel level({"#########", ledge, floor, "#.......#", "#########"}, {{'s', "puffet.blocks.Swinger"}});
    started(level);
    ASSERT_TRUE(level.player()->collidable);
    level.host.press(D);
    level.runtime.advance(450);
    ASSERT_EQ(PuffetKeyController::currentGravity, D);
    EXPECT_EQ(!level.player()->collidable, GetParam().crushed) << "character in column " << c;
}

INSTANTIATE_TEST_SUITE_P(SwingersAndRotators, SwingerTurn,
                         ::testing::Values(TurnCase{3, true}, TurnCase{4, true}, TurnCase{5, false}));

TEST(SwingersAndRotators, ANewLevelsSwingerCrushesTheCharacterBelowItAtOnce) {
    AsciiLevel level({"#####", "#.s.#", "#...#", "#.P.#", "#####"}, {{'s', "puffet.blocks.Swinger"}});
    ASSERT_TRUE(level.stepUntil([&] { return !level.player()->collidable; }, 100));
}

// A half turn leaves a rotator's tiles where they are; the new frame still crushes what is inside them.
TEST(SwingersAndRotators, AFlipCrushesTheCharacterInsideARotatorThatKeepsItsTiles) {
    AsciiLevel level({"#########", "#P......#", "#.......#", "#...r...#", "#.......#", "#########"},
                     {{'r', "puffet.blocks.RotatorHorz"}});
    auto* bar = level.first<GravityBar>("puffet.blocks.RotatorHorz");
    started(level);
    const platform::Rectangle before = bar->rect();
    ASSERT_TRUE(level.player()->collidable);
    // Caught inside the bar's last tile just as the world flips.
    level.player()->setX(before.x + 4 * T);
    level.player()->setY(before.y);
    level.host.press(W);
    level.runtime.advance(1000);
    EXPECT_EQ(bar->rect(), before);
    EXPECT_EQ(bar->spriteName, "RotatorHorzW");
    EXPECT_FALSE(level.player()->collidable);
}

// A bar at rest is an obstacle like any fixed block: a loose block falls onto it and stays.
TEST(SwingersAndRotators, ALooseBlockComesToRestOnARotator) {
    AsciiLevel level({"#########", "#P#...B.#", "###.....#", "#...r...#", "#.......#", "#########"},
                     {{'r', "puffet.blocks.RotatorHorz"}});
    started(level);
    EXPECT_EQ(level.first("puffet.blocks.FourDir")->y(), 2 * T);
}

// Outside a level (gravity 0) a bar keeps its rectangle and shows no frame.
TEST(SwingersAndRotators, AValueThatIsNoGravityKeyLeavesTheBarAlone) {
    PuffetKeyController::currentGravity = 0;
    blocks::Swinger swinger;
    swinger.setX(2 * T);
    swinger.setY(2 * T);
    swinger.setRect({2 * T, 2 * T, T, T});
    swinger.initGfx();
    swinger.updatePos();
    EXPECT_EQ(swinger.rect(), (platform::Rectangle{2 * T, 2 * T, T, T}));
    EXPECT_EQ(swinger.sprite->bitmapData, nullptr) << "the base's default art names no frame";
    PuffetKeyController::currentGravity = S;
    swinger.updatePos();
    EXPECT_EQ(swinger.rect(), (platform::Rectangle{2 * T, 2 * T, T, 3 * T}));
    EXPECT_EQ(swinger.spriteName, "SwingerDown");
    PuffetKeyController::currentGravity = 0;
}

} // namespace
} // namespace puffet
