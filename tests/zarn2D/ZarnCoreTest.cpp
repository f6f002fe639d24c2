/*
 * Checks how two bodies that overlap are told apart, separated and given new velocities. A contact
 * runs through checkCol (does this pair collide at all), reflectAngle (which side was hit) and the
 * stage's check, which pushes the bodies apart, sends the collision events and changes the
 * velocities. The tests place bodies so that the overlap is a small known number and then compare
 * exact positions. World, event log and event bus are shared within a test, so loops over cases
 * clear or remove what the previous case left.
 */
#include "zarn2D/ZarnCore.h"

#include "WorldFixture.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

using Rect = platform::Rectangle;

class ZarnCoreTest : public WorldFixture {};

// A moving 32 x 32 body (or the given size) against a still 32 x 32 block at (32, 32).
struct ContactCase {
    const char* name;
    Rect mover;
    // Velocity on arrival; it is set after placement and does not move the body before the check.
    double vx, vy;
    ContactKind kind;
    double endX, endY;                   // the mover's position after the push
    std::vector<std::string> collisions; // in the order sent
    // Factors read from the mover's range modifier after the contact: 0 means that direction is
    // closed, 1 that it is open. Hitting a block's left side gives 0 for right, since the block
    // stands to the right of the mover.
    double blockedLeft, blockedRight, blockedUp, blockedDown;
    double endVx, endVy;
};

TEST_F(ZarnCoreTest, ContactsAreClassifiedPushedOutBlockedAndAnswered) {
    // In the first row the mover spans x 5 to 37 and the block starts at 32, so the overlap is 5
    // wide and 32 high: a side contact, and a push of 5 back to x 0. In the landing row the
    // overlap is 3 high, so y goes from 3 to 0, vy drops to 0 and vx 3 is kept.
    const ContactCase cases[] = {
        {"hitting the left side",
         {5, 32, 32, 32},
         5,
         0,
         ContactKind::X_LEFT,
         0,
         32,
         {"D:R", "S:L"},
         1,
         0,
         1,
         1,
         0,
         0},
        {"hitting the right side",
         {59, 32, 32, 32},
         -5,
         0,
         ContactKind::X_RIGHT,
         64,
         32,
         {"D:L", "S:R"},
         0,
         1,
         1,
         1,
         0,
         0},
        {"landing on top", {32, 3, 32, 32}, 3, 4, ContactKind::Y_UP, 32, 0, {"D:B", "S:T"}, 1, 1, 1, 0, 3, 0},
        {"rising into the bottom",
         {32, 61, 32, 32},
         0,
         -4,
         ContactKind::Y_DOWN,
         32,
         64,
         {"D:T", "S:B"},
         1,
         1,
         0,
         1,
         0,
         0},
        // Overlap 10 wide: 15 high is 5 taller, a side contact; 14 high is vertical.
        {"10 by 15 is a side",
         {22, 49, 20, 15},
         2,
         0,
         ContactKind::X_LEFT,
         12,
         49,
         {"D:R", "S:L"},
         1,
         0,
         1,
         1,
         0,
         0},
        {"10 by 14 is vertical",
         {22, 50, 20, 14},
         0,
         -1,
         ContactKind::Y_DOWN,
         22,
         64,
         {"D:T", "S:B"},
         1,
         1,
         0,
         1,
         0,
         0},
        // A 5-pixel ledge met while sliding lifts the body onto it.
        {"a 5-pixel ledge is stepped onto",
         {5, 5, 32, 32},
         4,
         0,
         ContactKind::Y_UP,
         5,
         0,
         {"D:B", "S:T"},
         1,
         1,
         1,
         0,
         4,
         0},
        {"moving away keeps its velocity",
         {5, 32, 32, 32},
         -2,
         0,
         ContactKind::X_LEFT,
         0,
         32,
         {"D:R", "S:L"},
         1,
         0,
         1,
         1,
         -2,
         0},
        // Positions are rounded before the push: 4.6 counts as 5.
        {"fractions are rounded first",
         {4.6, 32, 32, 32},
         5,
         0,
         ContactKind::X_LEFT,
         0,
         32,
         {"D:R", "S:L"},
         1,
         0,
         1,
         1,
         0,
         0},
    };
    for (const ContactCase& c : cases) {
        // Every row gets its own stage, but the bus and the log outlive it; without clearing,
        // events of earlier rows would count against this one.
        EventManager::clear();
        collisions.clear();
        ZarnStage stage(registry);
        auto s = std::make_shared<ZarnObj>("test.Block");
        s->setX(32);
        s->setY(32);
        s->setRect({32, 32, 32, 32});
        stage.objID(s);
        auto d = std::make_shared<ZarnObj>("test.Mover");
        d->_objType = ObjType::DYNAMIC;
        d->setX(c.mover.x);
        d->setY(c.mover.y);
        // setX and setY have already stored the rounded position in _rect, so this changes only
        // the size. For the 4.6 row the rectangle starts at 5.
        d->setRect({d->_rect.x, d->_rect.y, c.mover.width, c.mover.height});
        stage.objID(d);
        // The velocity comes after objID because a body outside a world does not keep one.
        d->setVecX(c.vx);
        d->setVecY(c.vy);
        recordCollisions(*d, "D");
        recordCollisions(*s, "S");

        EXPECT_TRUE(ZarnCore::checkCol(*s, *d)) << c.name;
        EXPECT_EQ(ZarnCore::reflectAngle(*d, *s), c.kind) << c.name;
        stage.check(*d, *s);
        EXPECT_EQ(d->x(), c.endX) << c.name;
        EXPECT_EQ(d->y(), c.endY) << c.name;
        EXPECT_EQ(collisions, c.collisions) << c.name;
        EXPECT_EQ(d->_vecXrangeMod->lower, c.blockedLeft) << c.name;
        EXPECT_EQ(d->_vecXrangeMod->upper, c.blockedRight) << c.name;
        EXPECT_EQ(d->_vecYrangeMod->lower, c.blockedUp) << c.name;
        EXPECT_EQ(d->_vecYrangeMod->upper, c.blockedDown) << c.name;
        EXPECT_EQ(d->vecX(), c.endVx) << c.name;
        EXPECT_EQ(d->vecY(), c.endVy) << c.name;
        // After the push the edges touch, and touching is not a collision, so the same pair would
        // not be answered again.
        EXPECT_FALSE(ZarnCore::checkCol(*s, *d)) << c.name << ": apart after the push";
    }
}

// A handler may need the impact speed, so the event has to go out before the velocity is answered:
// the handler reads 5, and only afterwards is vecX 0.
TEST_F(ZarnCoreTest, HandlersSeeTheArrivingVelocityBeforeTheResponse) {
    auto s = wall(32, 0);
    auto d = mover(5, 0);
    d->setVecX(5);
    double seen = -1;
    EventManager::listen(d.get(), CollisionEvent::COLLISION,
                         EventHandler::named(this, "v", [&](BroadcastEvent&) { seen = d->vecX(); }));
    world.check(*d, *s);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(d->vecX(), 0);
}

TEST_F(ZarnCoreTest, AMovingSupportCarriesTheBodyAlongItsSurface) {
    auto floor = place(0, 32, 96, 32, ObjType::STATIC);
    // trueVector is the floor's real displacement, set by hand here because the floor is never
    // stepped. The body's own speed is scaled by its friction and the floor's movement added: 1 *
    // 0.5 + 2 = 2.5.
    floor->trueVector = {2, 0};
    auto d = mover(10, 2);
    d->setVecX(1);
    d->setVecY(3);
    d->friction = 0.5;
    world.check(*d, *floor);
    EXPECT_EQ(d->vecY(), 0);
    EXPECT_EQ(d->vecX(), 1 * 0.5 + 2);
}

TEST_F(ZarnCoreTest, WhoCollidesAtAll) {
    auto d = mover(10, 10);
    auto oneWay = wall(20, 20);
    // The one-way rule looks at the mover's vertical velocity: 2 (downwards) passes through, while
    // 0 and -1 still collide.
    oneWay->allowsDOWN = true;
    d->setVecY(2);
    EXPECT_FALSE(ZarnCore::checkCol(*oneWay, *d)) << "falling through a one-way floor";
    d->setVecY(0);
    EXPECT_TRUE(ZarnCore::checkCol(*oneWay, *d));
    d->setVecY(-1);
    EXPECT_TRUE(ZarnCore::checkCol(*oneWay, *d));

    auto hidden = wall(0, 0);
    // Visibility counts for the obstacle only: a hidden wall is ignored, but hiding the mover
    // changes nothing.
    hidden->display->visible = false;
    EXPECT_FALSE(ZarnCore::checkCol(*hidden, *d));
    d->display->visible = false;
    EXPECT_TRUE(ZarnCore::checkCol(*oneWay, *d)) << "an invisible mover still meets obstacles";

    auto other = wall(12, 12);
    EXPECT_FALSE(ZarnCore::checkCol(*other, *oneWay)) << "two static bodies";
    auto field = place(0, 0, 64, 64, ObjType::DYNAMIC);
    field->_colType = ColType::FIELD;
    EXPECT_FALSE(ZarnCore::checkCol(*field, *d));

    auto ghost = mover(12, 12);
    ghost->addRef("ghost");
    // The exception sits on the wall and names a tag, so it lets through any body carrying that
    // tag.
    other->addException("ghost");
    EXPECT_FALSE(ZarnCore::checkCol(*other, *ghost));
    // The mover spans x 10 to 42 and this wall starts at 42, so the shared edge has no width.
    auto touching = wall(42, 10);
    EXPECT_FALSE(ZarnCore::checkCol(*touching, *mover(10, 10))) << "touching edges do not overlap";
}

TEST_F(ZarnCoreTest, TwoMovingBoxesSplitTheOverlapByTheirCaps) {
    struct Case {
        const char* name;
        bool aBlockedLeft;
        double aEnd, bEnd;
    };
    // The boxes overlap by 8 (24 to 32). With equal caps each gives way by 4, ending at -4 and 28;
    // with A closed to the left, B takes all 8 and ends at 32.
    const Case cases[] = {{"free", false, -4, 28}, {"A blocked to the left", true, 0, 32}};
    for (const Case& c : cases) {
        EventManager::clear();
        collisions.clear();
        auto a = mover(0, 0);
        auto b = mover(24, 0);
        for (auto& body : {a, b}) {
            // Equal caps make the split even, and zero bounciness makes both velocities end at 0
            // instead of being exchanged.
            body->setVecXrange(Range(-12.8, 12.8));
            body->bounciness = 0;
        }
        if (c.aBlockedLeft) a->_vecXrangeMod->lower = 0;
        recordCollisions(*a, "A");
        recordCollisions(*b, "B");
        a->setVecX(3);
        b->setVecX(-3);
        world.check(*a, *b);
        EXPECT_EQ(a->x(), c.aEnd) << c.name;
        EXPECT_EQ(b->x(), c.bEnd) << c.name;
        EXPECT_EQ(collisions, (std::vector<std::string>{"B:L", "A:R"})) << c.name;
        EXPECT_EQ(a->vecX(), 0) << c.name;
        EXPECT_EQ(b->vecX(), 0) << c.name;
        if (c.aBlockedLeft) {
            // Sharing the pair passes A's closed side on to B: the lower factor 0 now also stops B
            // from moving left, so setting -2 gives 0.
            EXPECT_EQ(a->_vecXrangeMod, b->_vecXrangeMod) << "the blocked pair is shared";
            b->setVecX(-2);
            EXPECT_EQ(b->vecX(), 0);
        }
        world.removeObj(*a);
        world.removeObj(*b);
    }
}

TEST_F(ZarnCoreTest, ElasticBoxesExchangeTheirVelocityAlongTheAxis) {
    auto a = mover(0, 0);
    // One pixel of vertical offset leaves an overlap 2 wide and 31 high, clearly a contact along
    // x. Only the x velocities are swapped; each box keeps its own y velocity.
    auto b = mover(30, 1);
    a->setVecX(4);
    a->setVecY(1);
    b->setVecX(-2);
    world.check(*a, *b);
    EXPECT_EQ(a->vecX(), -2);
    EXPECT_EQ(a->vecY(), 1);
    EXPECT_EQ(b->vecX(), 4);
    EXPECT_EQ(b->vecY(), 0);
}

TEST_F(ZarnCoreTest, BouncyContactsReverseAndDropSmallRebounds) {
    struct Case {
        double vx, bounciness, after;
    };
    // The rebound is the speed times the bounciness, reversed: 5 gives -2.5 and 4 gives -4,
    // whereas 0.8 would give only -0.4 and is dropped to 0, so a body comes to rest.
    for (const Case& c : {Case{5, 0.5, -2.5}, Case{0.8, 0.5, 0}, Case{4, 1, -4}}) {
        auto s = wall(32, 300);
        s->_colType = ColType::BOUNCY;
        auto d = mover(5, 300);
        d->bounciness = c.bounciness;
        d->setVecX(c.vx);
        world.check(*d, *s);
        EXPECT_EQ(d->vecX(), c.after) << c.vx << " x " << c.bounciness;
        world.removeObj(*s);
        world.removeObj(*d);
    }
}

TEST_F(ZarnCoreTest, BallsPushApartAlongTheLineOfCentres) {
    auto a = mover(0, 0);
    auto b = mover(24, 0);
    // With radii of 16 and centres 24 apart, the factor is 1 - 24/32 = 0.25 and the overlap 6.
    // Half is 3, and 5 % more makes 3.15, so A goes from 0 to -3.15 and B from 24 to 27.15.
    a->_shapeType = b->_shapeType = ShapeType::BALL;
    recordCollisions(*a, "A");
    recordCollisions(*b, "B");
    EXPECT_EQ(ZarnCore::reflectAngle(*a, *b), ContactKind::BALL);
    world.check(*a, *b);
    EXPECT_EQ(collisions, (std::vector<std::string>{"A:R", "B:L"}));
    // n = (cA - cB)(1 - d / (rA + rB)) = -24 * 0.25; each moves half of it, 5 % further.
    EXPECT_DOUBLE_EQ(a->x(), -3.15);
    EXPECT_DOUBLE_EQ(b->x(), 27.15);
}

TEST_F(ZarnCoreTest, RefToStringIsTheLowerCasedClassName) {
    EXPECT_EQ(ZarnCore::refToString("puffet.puzzles.KeyA"), "keya");
    EXPECT_EQ(ZarnCore::refToString("Plain"), "plain");
}

} // namespace
