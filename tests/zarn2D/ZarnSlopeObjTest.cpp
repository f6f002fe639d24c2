/*
 * Tests sloped blocks, whose solid part depends on where the other body stands. For a box the
 * slope offers a rectangle as high as the surface under the box's centre, so the ordinary contact
 * code can lift it; a ball is instead reflected off the surface itself. The orientation has to be
 * set after the size, because the surface vector is computed at that moment.
 */
#include "zarn2D/ZarnSlopeObj.h"

#include "WorldFixture.h"
#include "zarn2D/ZarnCore.h"

#include <gtest/gtest.h>

using namespace zarn;
using Rect = platform::Rectangle;

namespace {

class ZarnSlopeObjTest : public WorldFixture {
protected:
    std::shared_ptr<ZarnSlopeObj> slope(SlopeType type) {
        // Placed with its size first, then oriented, so that the surface vector has a real width
        // and height to work from.
        auto s = place<ZarnSlopeObj>(0, 0, 32, 32, ObjType::STATIC, "test.Slope");
        s->setSlopeType(type);
        return s;
    }
};

TEST_F(ZarnSlopeObjTest, TheCollisionColumnFollowsTheSurfaceUnderTheOtherBodysCentre) {
    struct Case {
        SlopeType type;
        double centreX;
        Rect column;
    };
    // On BOTTOM_RIGHT the solid part grows to the right: centre 16 gives 16 px of height, and 40,
    // beyond the block, is held at the full 32. TOP_LEFT shrinks from 32 to 0 instead.
    const Case cases[] = {
        {SlopeType::BOTTOM_RIGHT, 0, {0, 32, 32, 0}},  {SlopeType::BOTTOM_RIGHT, 16, {0, 16, 32, 16}},
        {SlopeType::BOTTOM_RIGHT, 40, {0, 0, 32, 32}}, {SlopeType::TOP_LEFT, 0, {0, 0, 32, 32}},
        {SlopeType::TOP_LEFT, 32, {0, 0, 32, 0}},      {SlopeType::TOP_RIGHT, 8, {0, 0, 32, 8}},
        {SlopeType::BOTTOM_LEFT, 8, {0, 8, 32, 24}},
    };
    for (const Case& c : cases) {
        auto s = slope(c.type);
        ZarnObj probe;
        // The probe is 8 wide, so its left edge lies 4 before the wanted centre.
        probe.setX(c.centreX - 4);
        probe.setRect({probe._rect.x, 0, 8, 8});
        EXPECT_EQ(s->getColRect(&probe), c.column) << static_cast<int>(c.type) << " at " << c.centreX;
        EXPECT_EQ(s->getColRect(), s->rect());
        world.removeObj(*s);
    }
}

TEST_F(ZarnSlopeObjTest, TheSurfaceVectorIsFixedWhenTheOrientationIsSet) {
    auto s = slope(SlopeType::TOP_RIGHT);
    EXPECT_EQ(s->surfaceVector, (platform::Point{-32, 32}));
    // Resizing does not update the vector; the orientation would have to be set again.
    s->setRect({0, 0, 64, 32});
    EXPECT_EQ(s->surfaceVector, (platform::Point{-32, 32}));
    ZarnSlopeObj empty;
    EXPECT_EQ(empty.surfaceVector, (platform::Point{0, 0}));
    EXPECT_EQ(empty.slopeType(), SlopeType::BOTTOM_RIGHT);
}

TEST_F(ZarnSlopeObjTest, ABoxSlidingOntoASlopeIsLiftedToTheSurface) {
    auto s = place<ZarnSlopeObj>(32, 32, 32, 32, ObjType::STATIC, "test.Slope");
    s->setSlopeType(SlopeType::BOTTOM_RIGHT);
    // A 16-wide box centred a quarter of the way along: the surface there is 8 px up, at y 56; the
    // box's bottom (58) is 2 px into it.
    auto box = mover(32, 42, 16, 16);
    box->setVecX(2);
    box->setVecY(1);
    // The push is vertical only: y goes from 42 to 40, which puts the bottom on 56, and the
    // sliding speed is kept.
    world.check(*box, *s);
    EXPECT_EQ(box->y(), 40);
    EXPECT_EQ(box->vecY(), 0);
    EXPECT_EQ(box->vecX(), 2);
}

TEST_F(ZarnSlopeObjTest, ABallBouncesOffTheSurfaceWithoutCollisionEvents) {
    auto s = slope(SlopeType::BOTTOM_RIGHT);
    auto ball = mover(10, 0, 8, 8);
    ball->_shapeType = ShapeType::BALL;
    ball->setVecY(2);
    recordCollisions(*ball, "ball");
    EXPECT_EQ(ZarnCore::reflectAngle(*ball, *s), ContactKind::SLOPE_SURFACE);
    // Lowered so that its centre (14, 24) is below the surface, which is at y 18 there. Reflecting
    // (0, 2) about the normal (-1, -1)/√2 gives (-2, 0).
    ball->setY(20);
    world.check(*ball, *s);
    EXPECT_TRUE(collisions.empty());
    // Normal of a square slope rising to the right: up and to the left; falling straight down
    // reflects into moving left.
    EXPECT_NEAR(ball->vecX(), -2, 1e-4);
    EXPECT_NEAR(ball->vecY(), 0, 1e-4);
    EXPECT_LT(ball->x(), 10);
}

} // namespace
