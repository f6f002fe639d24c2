/*
 * Puts plain blocks into a fixture level and calls their responses directly, then checks the
 * resulting velocity, neighbours, shake, object type, switch state or rest position. Most tests
 * need no running level, since a response sets the velocity at once; only the slide test starts
 * the level and steps it. Gravity, held keys, the piston flag and Config::torvamicMode are static
 * and reach each block, so tests set them before the call, and those that switch on the last two
 * switch them off again.
 */
#include "puffet/base/PuffetBlock.h"

#include "puffet/Config.h"
#include "support/LevelFixture.h"
#include "zarn2D/events/EventManager.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

// Key codes that also serve as currentGravity: S pulls down, A sideways.
constexpr int A = 65, S = 83;

// A movable block of the plain base, so that nothing but the test starts its slides.
struct BlockTest : ::testing::Test {
    testing::LevelFixture level;

    // Takes tiles, not pixels: block(2, 2) stands at (64, 64). Position and rectangle are set
    // separately, so both need the same corner before objID() hands the body to the stage.
    std::shared_ptr<PuffetBlock> block(int x, int y, int w = 1, int h = 1) {
        auto body = std::make_shared<PuffetBlock>();
        // This is the stored type. objType() can still answer STATIC while the block rests.
        body->_objType = zarn::ObjType::DYNAMIC;
        body->setX(x * 32.0);
        body->setY(y * 32.0);
        body->setRect({x * 32.0, y * 32.0, w * 32.0, h * 32.0});
        level.stage->objID(body);
        return body;
    }
};

TEST_F(BlockTest, ASlideAcceleratesToItsCap) {
    auto b = block(2, 2);
    level.start();
    b->respondString(39);
    double last = b->x();
    // These are distances per step, not positions: after four steps the block has gone 2.5 + 12.5
    // + 12.8 + 12.8 = 40.6 px.
    for (double expected : {2.5, 12.5, 12.8, 12.8}) {
        level.steps(1);
        EXPECT_DOUBLE_EQ(b->x() - last, expected);
        last = b->x();
    }
    EXPECT_EQ(b->vecY(), 0) << "the cross axis is locked";
}

struct GravityCase {
    const char* name;
    int gravity;
    std::vector<std::pair<const char*, int>> below; // type name and column offset under the block
    int width;
    bool reversed;
    bool slides;
};

class GravityResponse : public BlockTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityResponse, StartsASlideOnlyWhenNothingHoldsIt) {
    const GravityCase& c = GetParam();
    auto b = block(2, 2, c.width);
    // The block is in row 2, so its supports go in row 3, or in row 1 when gravity is reversed and
    // it would move up.
    for (const auto& [type, column] : c.below)
        level.add(type, 2 + column, c.reversed ? 1 : 3);
    PuffetKeyController::currentGravity = c.gravity;
    if (c.reversed)
        b->respondGravityReversed();
    else
        b->respondGravity();
    // Either axis counts, because sideways gravity sets vecX and leaves vecY at 0.
    EXPECT_EQ(b->vecY() != 0 || b->vecX() != 0, c.slides);
}

// A one-way holds the block unless it points along gravity, and one that does frees the block even
// when a wall lies under its other half. Under A the wall below is not in the way. In reverse, a
// one-way pointing left lets the block pass too, while a wall still holds it.
INSTANTIATE_TEST_SUITE_P(
    Blocks, GravityResponse,
    ::testing::Values(GravityCase{"Free", S, {}, 1, false, true},
                      GravityCase{"OnAWall", S, {{"puffet.blocks.Wall", 0}}, 1, false, false},
                      GravityCase{"OnAOneWayDown", S, {{"puffet.blocks.OneWayDown", 0}}, 1, false, true},
                      GravityCase{"OnAOneWayLeft", S, {{"puffet.blocks.OneWayLeft", 0}}, 1, false, false},
                      GravityCase{"SidewaysGravity", A, {{"puffet.blocks.Wall", 0}}, 1, false, true},
                      GravityCase{"HalfOnAWallHalfOnAOneWayDown",
                                  S,
                                  {{"puffet.blocks.Wall", 0}, {"puffet.blocks.OneWayDown", 1}},
                                  2,
                                  false,
                                  true},
                      GravityCase{
                          "ReversedUnderAnyOneWay", S, {{"puffet.blocks.OneWayLeft", 0}}, 1, true, true},
                      GravityCase{"ReversedUnderAWall", S, {{"puffet.blocks.Wall", 0}}, 1, true, false},
                      GravityCase{"NoGravityKey", 0, {}, 1, false, false}),
    [](const ::testing::TestParamInfo<GravityCase>& info) { return std::string(info.param.name); });

TEST_F(BlockTest, APortalAtTheCentreHoldsTheBlock) {
    auto b = block(2, 2);
    auto portal = std::make_shared<zarn::ZarnObj>("test.Portal");
    // The ref marks it as a portal, as its class name is made up. It shares the block's tile, so
    // the block's centre (80, 80) is inside it. Nothing lies below, so without the portal the
    // block would fall as in the "Free" case.
    portal->addRef("portal");
    portal->setX(64);
    portal->setY(64);
    portal->setRect({64, 64, 32, 32});
    level.stage->objID(portal);
    PuffetKeyController::currentGravity = S;
    b->respondGravity();
    EXPECT_EQ(b->vecY(), 0);
}

TEST_F(BlockTest, HeldArrowsLaterOnesWin) {
    auto b = block(2, 2);
    PuffetKeyController::keyIsDown(37, true);
    PuffetKeyController::keyIsDown(39, true);
    b->respondPlayer();
    EXPECT_GT(b->vecX(), 0) << "left and right: right";
    // Clears the rightward motion left by the first half, so the checks below see only the second
    // choice. Left is still held throughout.
    b->movementVector = {0, 0};
    PuffetKeyController::keyIsDown(39, false);
    PuffetKeyController::keyIsDown(40, true);
    b->respondPlayer();
    EXPECT_GT(b->vecY(), 0) << "left and down: down";
    EXPECT_EQ(b->vecX(), 0);
}

TEST_F(BlockTest, ProbesFindNeighboursOnePixelBeyondTheSide) {
    auto b = block(2, 2);
    const auto at = [&](double x, double y) {
        auto other = std::make_shared<zarn::ZarnObj>("test.Other");
        other->setX(x);
        other->setY(y);
        other->setRect({x, y, 32, 32});
        level.stage->objID(other);
        return other;
    };
    // One pixel away on every side: the probes lie 1 px out and rectangles hold their left and top
    // edges only, so only the right and bottom neighbours are found.
    at(64 + 33, 64);
    // This one ends at 31 + 32 = 63, exactly where the left probe lies, and an end edge is
    // outside. The right neighbour starts at 97, on its probe at 64 + 32 + 1, and is found.
    at(64 - 33, 64);
    at(64, 64 + 33);
    at(64, 64 - 33);
    EXPECT_EQ(b->getAdjacent("RIGHT").size(), 1u);
    EXPECT_EQ(b->getAdjacent("DOWN").size(), 1u);
    EXPECT_TRUE(b->getAdjacent("LEFT").empty());
    EXPECT_TRUE(b->getAdjacent("UP").empty());
    EXPECT_TRUE(b->getAdjacent("UP_LEFT").empty()) << "only the four sides";

    // Touching neighbours are found on all four sides: the left one covers 160 up to 192, and the
    // probe is at 191.
    auto flush = block(6, 6);
    at(6 * 32 + 32, 6 * 32);
    at(6 * 32 - 32, 6 * 32);
    at(6 * 32, 6 * 32 + 32);
    at(6 * 32, 6 * 32 - 32);
    // It touches only the corner at (224, 224), so a count of 2 to the right or below would mean a
    // probe reaching round it.
    at(6 * 32 + 32, 6 * 32 + 32); // a corner only
    for (const char* side : {"LEFT", "RIGHT", "UP", "DOWN"})
        EXPECT_EQ(flush->getAdjacent(side).size(), 1u) << side;

    PuffetBlock loose;
    EXPECT_TRUE(loose.getAdjacent("LEFT").empty()) << "no world, nothing";
}

TEST_F(BlockTest, ScreenShakeByAreaAndMotion) {
    // -1 means that no event came, and is put back before each hit so that an earlier amount can't
    // pass for a new one.
    double amount = -1;
    zarn::EventManager::listen(nullptr, "screenshake",
                               zarn::EventHandler::named(this, "shake", [&](auto& e) { amount = e.amount; }));
    struct ShakeCase {
        int w, h;
        bool moved, strongest;
        double expected; // -1: no shake
    };
    // Normally both motion and an area of four tiles are needed: 1 x 4 shakes by 1, 1 x 3 not at
    // all. In the strongest mode neither is, and the amount is 0.5.
    for (const ShakeCase& c : {ShakeCase{2, 2, true, false, 1}, ShakeCase{1, 4, true, false, 1},
                               ShakeCase{1, 3, true, false, -1}, ShakeCase{1, 3, true, true, 0.5},
                               ShakeCase{2, 2, false, false, -1}, ShakeCase{2, 2, false, true, 0.5}}) {
        auto b = block(1, 1, c.w, c.h);
        // onCol() takes the motion from trueVector, so the block needs no real slide before the
        // hit.
        b->trueVector = {c.moved ? 12.8 : 0, 0};
        Config::torvamicMode = c.strongest;
        amount = -1;
        zarn::BroadcastEvent hit;
        b->onCol(hit);
        EXPECT_EQ(amount, c.expected) << c.w << " x " << c.h << (c.moved ? " moving" : " resting");
    }
    Config::torvamicMode = false;
}

// The type is worked out at each call from the block's velocity and the shared piston flag, so it
// can change with no call to the block itself.
TEST_F(BlockTest, RestingBlocksAreObstaclesUnlessAPistonMoves) {
    auto b = block(2, 2);
    EXPECT_EQ(b->objType(), zarn::ObjType::STATIC);
    PuffetStage::setPistonsMoving(true);
    EXPECT_EQ(b->objType(), zarn::ObjType::DYNAMIC);
    // With the flag off again, the last check depends on the velocity alone.
    PuffetStage::setPistonsMoving(false);
    b->setVecX(0.5);
    EXPECT_EQ(b->objType(), zarn::ObjType::DYNAMIC);
}

TEST_F(BlockTest, SwitchStatePassesDownAChainOfFollowers) {
    auto button = block(1, 1), piston = block(3, 3), follower = block(5, 5);
    // switchTarget names the block that is followed, not the one driven: the piston follows the
    // button, and the follower follows the piston.
    piston->switchTarget = button;
    follower->switchTarget = piston;
    int extended = 0, retracted = 0;
    // The callbacks sit on the piston in the middle of the chain and must run once per change,
    // although only the button is told to switch.
    piston->_switchOn = [&] { ++extended; };
    piston->_switchOff = [&] { ++retracted; };
    button->switchChange();
    EXPECT_TRUE(piston->switchState());
    EXPECT_TRUE(follower->switchState());
    button->switchChange();
    EXPECT_FALSE(follower->switchState());
    EXPECT_EQ(extended, 1);
    EXPECT_EQ(retracted, 1);
}

TEST_F(BlockTest, RestRectangleComesBack) {
    auto b = block(2, 2);
    // Records the position and rectangle that onReset() restores, so it has to come before the
    // changes below.
    b->initPos();
    b->setX(200.5);
    b->setRect({200, 64, 64, 32});
    b->onReset();
    EXPECT_EQ(b->x(), 64);
    EXPECT_EQ(b->rect().width, 32);
}

TEST_F(BlockTest, DeadBlocksTakeNoVelocity) {
    auto b = block(2, 2);
    // die() takes the block out of the stage's list, but the test's own pointer keeps it alive, so
    // the refused velocity can still be read.
    b->die();
    b->setVecY(0.5);
    EXPECT_EQ(b->movementVector.y, 0);
    EXPECT_TRUE(level.stage->objArray.empty());
}

} // namespace
} // namespace puffet
