/*
 * Checks two families of bodies that change their length: pistons commanded by a switch, and
 * weighted pistons that follow the direction of gravity. Each test places bodies on a tile grid,
 * steps frames and compares the body's rectangle in pixels with the expected one. A switch has to
 * be added before its piston, since the piston picks its control while being built. Gravity, the
 * moving flag and the bounds-drawing option are static, so they are shared by every level in the
 * process.
 */
#include "WalledLevel.h"
#include "puffet/Config.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/puzzles/Piston.h"
#include "puffet/puzzles/Switch.h"
#include "puffet/puzzles/WeightedPiston.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace puffet {
namespace {

constexpr double T = 32;
// Key codes, used here as values of `currentGravity`.
constexpr int KEY_W = 87, KEY_A = 65, KEY_S = 83, KEY_D = 68;

using platform::Point;
using platform::Rectangle;

// One facing of a piston: its size at rest, the single tile it folds into, and how the sprite is
// clipped and shifted. The offset cancels the move of the rectangle, so the art stays anchored at
// the rest position while the body's origin jumps to the retracted tile.
struct RetractCase {
    const char* name;
    const char* type;
    int w, h; // tiles, placed at (2, 2)
    Rectangle retracted;
    std::optional<Rectangle> window; // none: drawn without one
    Point offset;
};

class PistonRetraction : public ::testing::TestWithParam<RetractCase> {};

// Built, a piston retracts at once into the tile beyond its base side, showing only the head's last
// 5 px at the rest rectangle's edge; extended, it covers its rest rectangle again.
TEST_P(PistonRetraction, FoldsIntoTheTileBeyondItsBase) {
    const RetractCase& c = GetParam();
    testing::LevelFixture level;
    auto piston = std::dynamic_pointer_cast<puzzles::Piston>(level.add(c.type, 2, 2, c.w, c.h));
    ASSERT_TRUE(piston);
    const Rectangle rest{2 * T, 2 * T, c.w * T, c.h * T};
    EXPECT_EQ(piston->rect(), c.retracted);
    EXPECT_EQ(piston->x(), c.retracted.x) << "the rectangle is the piston's position";
    EXPECT_EQ(piston->display->x, c.retracted.x);
    EXPECT_EQ(piston->display->y, c.retracted.y);
    // Retracted, the piston stops colliding through this flag while it keeps its `solid` tag, so
    // the tag alone does not tell whether it blocks.
    EXPECT_FALSE(piston->collidable);
    EXPECT_TRUE(piston->hasRef("solid"));
    EXPECT_EQ(piston->sprite->scrollRect, c.window);
    EXPECT_EQ(piston->sprite->x, c.offset.x);
    EXPECT_EQ(piston->sprite->y, c.offset.y);
    // The retraction done while building counts as no movement, so the flag stays clear.
    EXPECT_FALSE(PuffetStage::pistonsMoving());

    // With a time of 0 the extension is complete on return; no frame is stepped before the checks.
    piston->show(0);
    EXPECT_EQ(piston->rect(), rest);
    EXPECT_TRUE(piston->collidable);
    EXPECT_EQ(piston->sprite->x, 0);
    EXPECT_EQ(piston->sprite->y, 0);
    if (c.window) {
        EXPECT_EQ(piston->sprite->scrollRect, (Rectangle{0, 0, rest.width, rest.height}));
    }
}

// Left, traced: at rest it spans x 64 to 128, and retracted its origin is 128. The offset of -64
// puts the sprite back at 64. A window starting at -59 shows the art 59 px further right, clipped
// at 64 px, so its first 5 px appear at 123 to 128, the rest rectangle's right edge. Right mirrors
// this: the window starts at 59, and the last 5 px appear at 64 to 69.
INSTANTIATE_TEST_SUITE_P(
    Pistons, PistonRetraction,
    ::testing::Values(
        RetractCase{"Left",
                    "puffet.puzzles.PistonLeft",
                    2,
                    1,
                    {4 * T, 2 * T, T, T},
                    Rectangle{-59, 0, 64, 32},
                    {-64, 0}},
        RetractCase{
            "Right", "puffet.puzzles.PistonRight", 2, 1, {T, 2 * T, T, T}, Rectangle{59, 0, 64, 32}, {T, 0}},
        RetractCase{
            "Down", "puffet.puzzles.PistonDown", 1, 2, {2 * T, T, T, T}, Rectangle{0, 59, 32, 64}, {0, T}},
        RetractCase{
            "Up", "puffet.puzzles.PistonUp", 1, 2, {2 * T, 4 * T, T, T}, Rectangle{0, -59, 32, 64}, {0, -64}},
        RetractCase{"Plain", "puffet.puzzles.Piston", 2, 1, {4 * T, 2 * T, T, T}, std::nullopt, {-64, 0}}),
    [](const ::testing::TestParamInfo<RetractCase>& info) { return std::string(info.param.name); });

// The switch starts off, and off means extended for a reversed piston, so it fills columns 2 and 3
// and is solid from the start.
TEST(PistonTest, ReversedPistonsStartExtendedAndRetractWhenOn) {
    testing::LevelFixture level;
    auto control = std::dynamic_pointer_cast<puzzles::Switch>(level.add("puffet.puzzles.SwitchUp", 0, 0));
    auto piston = std::dynamic_pointer_cast<puzzles::Piston>(
        level.add("puffet.puzzles.PistonLeftReversed", 2, 2, 2, 1));
    EXPECT_EQ(piston->rect(), (Rectangle{2 * T, 2 * T, 2 * T, T}));
    EXPECT_TRUE(piston->collidable);
    control->setSwitchState(true);
    level.steps(40);
    EXPECT_EQ(piston->rect(), (Rectangle{4 * T, 2 * T, T, T}));
    EXPECT_FALSE(piston->collidable);
}

// The link to a control is made once, during building. A switch added later is not picked up, so
// turning it on leaves the piston in its retracted tile in row 1.
TEST(PistonTest, APistonBuiltBeforeAnyControlNeverMoves) {
    testing::LevelFixture level;
    auto piston =
        std::dynamic_pointer_cast<puzzles::Piston>(level.add("puffet.puzzles.PistonDown", 2, 2, 1, 2));
    auto control = std::dynamic_pointer_cast<puzzles::Switch>(level.add("puffet.puzzles.SwitchDown", 0, 0));
    EXPECT_EQ(piston->switchTarget.lock(), nullptr);
    control->setSwitchState(true);
    level.steps(40);
    EXPECT_EQ(piston->rect(), (Rectangle{2 * T, T, T, T}));
}

// On, then off again before the extension ends: the piston turns back from where it is, and the
// extension's end never comes.
TEST(PistonTest, ACommandDuringAMoveTurnsItBackFromWhereItIs) {
    testing::LevelFixture level;
    auto control = std::dynamic_pointer_cast<puzzles::Switch>(level.add("puffet.puzzles.SwitchDown", 0, 0));
    auto piston =
        std::dynamic_pointer_cast<puzzles::Piston>(level.add("puffet.puzzles.PistonRight", 2, 2, 3, 1));
    level.start();
    control->setSwitchState(true);
    EXPECT_TRUE(PuffetStage::pistonsMoving());
    level.steps(10);
    const Rectangle midway = piston->rect();
    // Strictly between the retracted width of 32 px and the full 96 px, which proves that the next
    // command arrives in the middle of the move.
    ASSERT_GT(midway.width, T);
    ASSERT_LT(midway.width, 3 * T);
    EXPECT_TRUE(piston->collidable);
    control->setSwitchState(false);
    EXPECT_EQ(piston->rect(), midway) << "no jump";
    // 35 frames after the first command. Had the extension's end still fired, it would have
    // cleared the moving flag checked below.
    level.steps(25); // past the end the extension would have had
    EXPECT_LT(piston->rect().width, midway.width);
    EXPECT_TRUE(PuffetStage::pistonsMoving()) << "only the retraction's end clears the flag";
    level.steps(10);
    EXPECT_EQ(piston->rect(), (Rectangle{T, 2 * T, T, T}));
    EXPECT_FALSE(piston->collidable);
    EXPECT_FALSE(PuffetStage::pistonsMoving());
}

// A block rests where the piston extends; the switch above it turns on as the other block falls
// through, and the extending piston pushes the resting block out of its way.
TEST(PistonTest, ExtendingItPushesARestingBlock) {
    // The outer ring of tiles is wall, so the floor is row 5 and row 4 is the lowest free row. The
    // piston, retracted, sits in the wall column 0 and extends over columns 1 and 2.
    testing::WalledLevel level(7, 6);
    level.add("puffet.blocks.FourDir", 5, 1);
    auto control = level.addAs<puzzles::Switch>("puffet.puzzles.SwitchDown", 5, 2);
    auto piston = level.addAs<puzzles::Piston>("puffet.puzzles.PistonRight", 1, 4, 2, 1);
    auto pushed = level.add("puffet.blocks.FourDir", 1, 4);
    level.start();
    level.settleAll();
    ASSERT_TRUE(control->switchState());
    EXPECT_EQ(piston->rect(), (Rectangle{T, 4 * T, 2 * T, T}));
    // Pushed from column 1 to column 3, just past the piston's far edge at 96 px.
    EXPECT_EQ(pushed->rect(), (Rectangle{3 * T, 4 * T, T, T})) << "pushed out of the piston's way";
}

// Gives null if the body is of another type. Inside this template `T` is the type parameter and
// hides the tile size of the same name.
template <class T> std::shared_ptr<T> as(const std::shared_ptr<zarn::ZarnObj>& body) {
    return std::dynamic_pointer_cast<T>(body);
}

// A facing, the gravity that pulls it outward and the rectangle it should reach.
struct GrowCase {
    const char* name;
    const char* type;
    int gravity;
    Rectangle grown;
};

class WeightedGrowth : public ::testing::TestWithParam<GrowCase> {};

// In the middle of a 7 x 7 room, a weighted piston pulled its way grows to half a tile from the wall.
TEST_P(WeightedGrowth, GrowsTowardGravityUntilSomethingSolid) {
    const GrowCase& c = GetParam();
    testing::WalledLevel level(9, 9);
    auto piston = level.addAs<puzzles::WeightedPiston>(c.type, 4, 4);
    ASSERT_TRUE(piston);
    level.start();
    PuffetKeyController::currentGravity = c.gravity;
    level.steps(60);
    EXPECT_EQ(piston->rect(), c.grown);
    // Growing left or up moves the origin as well as the size, so the display has to follow it.
    EXPECT_EQ(piston->display->x, c.grown.x);
    EXPECT_EQ(piston->display->y, c.grown.y);
    EXPECT_FALSE(piston->isTweening);
    // The bitmap is rebuilt to the grown size, not stretched from one tile.
    EXPECT_EQ(piston->sprite->bitmapData->width(), c.grown.width);
    EXPECT_EQ(piston->sprite->bitmapData->height(), c.grown.height);
}

// The piston starts at column 4 and the walls stand at columns 0 and 8. Growing left, its edge
// reaches x = 32, the wall's inner face, for a width of 4 tiles; growing right it covers columns 4
// to 7, also 4 tiles.
INSTANTIATE_TEST_SUITE_P(
    WeightedPistons, WeightedGrowth,
    ::testing::Values(GrowCase{"Left", "puffet.puzzles.WeightedPistonLeft", KEY_A, {T, 4 * T, 4 * T, T}},
                      GrowCase{
                          "Right", "puffet.puzzles.WeightedPistonRight", KEY_D, {4 * T, 4 * T, 4 * T, T}},
                      GrowCase{"Up", "puffet.puzzles.WeightedPistonUp", KEY_W, {4 * T, T, T, 4 * T}},
                      GrowCase{"Down", "puffet.puzzles.WeightedPiston", KEY_S, {4 * T, 4 * T, T, 4 * T}}),
    [](const ::testing::TestParamInfo<GrowCase>& info) { return std::string(info.param.name); });

TEST(WeightedPistonTest, HoldsAcrossItsAxisAndReturnsWhenPulledBack) {
    testing::WalledLevel level(9, 9);
    auto piston = level.addAs<puzzles::WeightedPiston>("puffet.puzzles.WeightedPistonDown", 4, 2);
    level.start();
    level.steps(60);
    // From row 2 down to row 7, the last one above the floor: 6 tiles.
    const Rectangle grown{4 * T, 2 * T, T, 6 * T};
    ASSERT_EQ(piston->rect(), grown);
    PuffetKeyController::currentGravity = KEY_A;
    level.steps(60);
    EXPECT_EQ(piston->rect(), grown) << "gravity across its axis changes nothing";
    PuffetKeyController::currentGravity = KEY_W;
    level.steps(60);
    EXPECT_EQ(piston->rect(), (Rectangle{4 * T, 2 * T, T, T})) << "back to rest";
}

// The character stops the growth like any solid body; once it has gone, a later check grows further
// from where the piston stands.
TEST(WeightedPistonTest, TheCharacterStopsItUntilItMovesAway) {
    testing::WalledLevel level(8, 5);
    auto piston = level.addAs<puzzles::WeightedPiston>("puffet.puzzles.WeightedPistonRight", 1, 2);
    auto player = level.add("puffet.players.Player", 6, 2);
    level.start();
    PuffetKeyController::currentGravity = KEY_D;
    level.steps(60);
    // Confirms that the character is still in column 6, so the growth over columns 1 to 5 was
    // stopped by it and not by the wall in column 7.
    ASSERT_EQ(player->x(), 6 * T);
    EXPECT_EQ(piston->rect(), (Rectangle{T, 2 * T, 5 * T, T}));
    // Lifts the character out of row 2, freeing column 6 for a sixth tile.
    player->setY(T);
    level.steps(60);
    EXPECT_EQ(piston->rect(), (Rectangle{T, 2 * T, 6 * T, T}));
}

// No walls here, so nothing solid ends the growth. The piston's own tile plus 20 more gives the 21
// tiles expected.
TEST(WeightedPistonTest, AtAnOpenEdgeItGrowsTwentyTilesAndStops) {
    testing::LevelFixture level;
    auto piston = as<puzzles::WeightedPiston>(level.add("puffet.puzzles.WeightedPistonRight", 0, 0));
    level.start();
    PuffetKeyController::currentGravity = KEY_D;
    level.steps(120);
    EXPECT_EQ(piston->rect(), (Rectangle{0, 0, 21 * T, T}));
}

TEST(WeightedPistonTest, ChecksOnlyWhileInItsLevelAndDrawsNoBoxUnlessAsked) {
    testing::WalledLevel level(5, 5);
    auto piston = level.addAs<puzzles::WeightedPiston>("puffet.puzzles.WeightedPiston", 2, 1);
    level.start();
    level.steps(60);
    EXPECT_TRUE(piston->display->graphics.empty());
    // A static option, so it is switched back right after the steps, or later tests would draw
    // boxes too. The 13 frames have to contain at least one of the piston's periodic checks.
    Config::drawBounds = true;
    level.steps(13);
    Config::drawBounds = false;
    EXPECT_FALSE(piston->display->graphics.empty()) << "the check draws the bounds box when asked";
    ASSERT_NE(piston->checkInt, 0u);
    // Counted just before `die`, so the difference of one is the piston's own repeating check.
    const size_t timers = level.runtime.timers.size();
    piston->die();
    EXPECT_EQ(level.runtime.timers.size(), timers - 1) << "its check stopped";
}

} // namespace
} // namespace puffet
