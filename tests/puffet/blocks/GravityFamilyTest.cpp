/*
 * Puts gravity blocks of several kinds into small levels and checks where they come to rest, what
 * they rest on, what dies and how a drag moves them. FamilyTest supplies the level, a closed room
 * and a turn helper. The tests add their objects first, then start the level, then step or settle
 * it, and read positions in pixels at 32 to a tile. The choice of a drag's direction is tested
 * apart, with no level.
 */
#include "puffet/blocks/Draggable.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

constexpr int W = 87, A = 65, S = 83, D = 68;

// A 5 x 5 room; the block starts in its middle.
struct FamilyTest : ::testing::Test {
    testing::LevelFixture level;

    // The walls leave tiles 1 to 3 free each way. The returned block has already settled under
    // downward gravity, so it may have left 2, 2: a FourDir lies at 2, 3, a FourDirReversed at 2,
    // 1, and an Lr is still at 2, 2.
    std::shared_ptr<zarn::ZarnObj> room(const char* typeName) {
        level.add("puffet.blocks.Wall", 0, 0, 5, 1);
        level.add("puffet.blocks.Wall", 0, 4, 5, 1);
        level.add("puffet.blocks.Wall", 0, 1, 1, 3);
        level.add("puffet.blocks.Wall", 4, 1, 1, 3);
        auto body = level.add(typeName, 2, 2);
        level.start();
        level.settle();
        return body;
    }
    // Settles before returning, so callers can read final positions at once.
    void turnTo(int key) {
        level.press(key);
        level.settle();
    }
};

struct AxisCase {
    const char* typeName;
    int gravity;
    double x, y; // where the block ends, tiles
};

class AxisBlocks : public FamilyTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisBlocks, SlideOnlyAlongTheirAxis) {
    const AxisCase& c = GetParam();
    auto body = room(c.typeName);
    turnTo(c.gravity);
    EXPECT_EQ(body->x(), c.x * 32);
    EXPECT_EQ(body->y(), c.y * 32);
}

// Each end point is the start's fall plus one turn. FourDir drops to 2, 3 and D takes it to 3, 3;
// FourDirReversed rises to 2, 1 and A sends it the opposite way, to 3, 1. A turn across a block's
// axis leaves it where it was: UdReversed is still at 2, 1 after D.
INSTANTIATE_TEST_SUITE_P(
    Blocks, AxisBlocks,
    ::testing::Values(AxisCase{"puffet.blocks.Ud", A, 2, 3}, // fell at the start, then stays
                      AxisCase{"puffet.blocks.Ud", W, 2, 1}, AxisCase{"puffet.blocks.Lr", S, 2, 2},
                      AxisCase{"puffet.blocks.Lr", D, 3, 2}, AxisCase{"puffet.blocks.UdReversed", D, 2, 1},
                      AxisCase{"puffet.blocks.LrReversed", D, 1, 2},
                      AxisCase{"puffet.blocks.FourDirReversed", A, 3, 1},
                      AxisCase{"puffet.blocks.FourDir", D, 3, 3}, AxisCase{"puffet.blocks.UdSpikey", D, 2, 3},
                      AxisCase{"puffet.blocks.LrSpikey", W, 2, 2}));

TEST_F(FamilyTest, AFourDirRestsOnAReversedBlock) {
    level.add("puffet.blocks.FourDir", 2, 1);
    level.add("puffet.blocks.FourDirReversed", 2, 2);
    // Gravity pulls the upper block down and drives the reversed one up, so each holds the other
    // in place without a wall.
    level.start();
    level.settle();
    // The grid is indexed by row first, then column.
    EXPECT_EQ(level.grid()[1][2], 'B');
    EXPECT_EQ(level.grid()[2][2], 'R');
}

TEST_F(FamilyTest, OnlyFourWayBlocksDieOutsideTheLevel) {
    // No wall below: both fall out of the open level.
    auto fourDir = level.add("puffet.blocks.FourDir", 1, 1);
    auto ud = level.add("puffet.blocks.Ud", 3, 1);
    level.start();
    level.steps(60);
    EXPECT_TRUE(fourDir->isDead);
    EXPECT_FALSE(ud->isDead);
    // One tile is added to the level's height, so the block is well past the lower edge and yet
    // alive.
    EXPECT_GT(ud->y(), level.stage->bounds.height + 32) << "it keeps going";
}

TEST_F(FamilyTest, SpikeyBlocksFallOntoTheCharacterAndKillIt) {
    // The floor holds the character at row 3 while the block falls from row 0 in the same column.
    level.add("puffet.blocks.Wall", 0, 4, 5, 1);
    auto player = level.add("puffet.players.Player", 2, 3);
    level.add("puffet.blocks.FourDirSpikey", 2, 0);
    level.start();
    player->addRef("invincible");
    // Stops at the first frame in which the character is no longer collidable; the limit of 40
    // makes a miss fail instead of looping for ever.
    for (int frame = 0; frame < 40 && player->collidable; ++frame)
        level.steps(1);
    EXPECT_FALSE(player->collidable) << "invincible or not";
}

TEST_F(FamilyTest, ADragPushesTheDraggableBlockAlong) {
    auto body = room("puffet.blocks.Draggable");
    // Pointer input is injected into the runtime, so the level's display has to hang below that
    // runtime's stage to be hit.
    level.runtime.stage->addChild(level.stage->display);
    // Each event gets a step of its own, so the effect of the press can be checked before the
    // release.
    const auto pointer = [&](platform::PointerInput::Kind kind, double x, double y) {
        level.runtime.injectPointer({kind, x, y, 0});
        level.runtime.step();
    };
    // The block has fallen from 2, 2 to 2, 3, so the press at 80, 112 lands in the middle of it.
    pointer(platform::PointerInput::Kind::LeftDown, 2 * 32 + 16, 3 * 32 + 16);
    EXPECT_EQ(dynamic_cast<blocks::Draggable&>(*body).spriteName, "blocks/draggable_active");
    // Released 44 to the right and 4 down, so the horizontal part decides.
    pointer(platform::PointerInput::Kind::LeftUp, 2 * 32 + 60, 3 * 32 + 20);
    // moveDir does not name the side the block travels to: it is L here, yet the block ends one
    // tile further right, at x 96.
    EXPECT_EQ(dynamic_cast<blocks::Draggable&>(*body).moveDir, "L") << "a drag to the right";
    EXPECT_EQ(dynamic_cast<blocks::Draggable&>(*body).spriteName, "blocks/draggable");
    level.settle();
    EXPECT_EQ(body->x(), 3 * 32);
}

TEST(DraggableTest, TheDragPicksTheNearestDirection) {
    using blocks::Draggable;
    struct DragCase {
        double dx, dy;
        int direction;
    };
    // y grows downwards, so 2, -9 is up (38). On an exact diagonal the next direction clockwise
    // wins: up-left gives up, up-right gives right, down-right gives down and down-left gives
    // left. A drag of no length gives 37, left.
    for (const DragCase& c : {DragCase{10, 3, 39}, DragCase{-10, 3, 37}, DragCase{2, -9, 38},
                              DragCase{2, 9, 40}, DragCase{-5, -5, 38}, DragCase{5, -5, 39},
                              DragCase{5, 5, 40}, DragCase{-5, 5, 37}, DragCase{0, 0, 37}})
        EXPECT_EQ(Draggable::dragDirection({100, 100}, {100 + c.dx, 100 + c.dy}), c.direction)
            << c.dx << ", " << c.dy;
}

} // namespace
} // namespace puffet
