/*
 * Tests what a single body does: how it stores velocity and position, reports changes of motion,
 * carries tags, affects others as a field and leaves the world. Velocity passes through a setter
 * that applies the caps and sends at most one motion event, while the position is kept exactly and
 * mirrored, rounded, in the rectangle used for collisions. Tags decide which bodies a field
 * affects and which neighbours a search returns. Several tests depend on the body having been
 * placed in the fixture's world first.
 */
#include "WorldFixture.h"
#include "zarn2D/events/MotionEvent.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ZarnObjTest : public WorldFixture {
protected:
    // Logs every motion event the body receives as "type:axis".
    void recordMotion(ZarnObj& body) {
        // The handlers append to one list, so a test sees the number of events as well as their
        // kind.
        for (auto type : {MotionEvent::START, MotionEvent::MAX, MotionEvent::ZERO})
            EventManager::listen(&body, type,
                                 EventHandler::named(this, std::string(type), [this](BroadcastEvent& e) {
                                     motion.push_back(e.type + ":" + e.direction);
                                 }));
    }
    std::vector<std::string> motion;
};

TEST_F(ZarnObjTest, AVelocitySetOutsideAWorldIsLost) {
    ZarnObj loose;
    // The setter leaves the velocity at 0 without a world, so code that sets up a body must add it
    // first.
    loose.setVecX(3);
    EXPECT_EQ(loose.vecX(), 0);
}

TEST_F(ZarnObjTest, VelocitySettersCapAndSendOneMotionEvent) {
    struct Case {
        const char* name;
        double from, to, stored;
        std::vector<std::string> events;
    };
    // Reaching either end of the range counts as the maximum, but starting from still takes
    // precedence: 0 to 12 is stored as 10 and sends only a start. A change within the cap sends
    // nothing.
    const Case cases[] = {
        {"over the cap from moving", 5, 12, 10, {"max:x"}},
        {"over the cap from still", 0, 12, 10, {"start:x"}},
        {"at the lower end", -3, -10, -10, {"max:x"}},
        {"stopping", 4, 0, 0, {"zero:x"}},
        {"within the cap", 2, 3, 3, {}},
        {"no change from still", 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        auto body = mover(0, 0);
        // Written straight to the field, so the starting velocity causes no event and no capping
        // of its own.
        body->movementVector.x = c.from;
        recordMotion(*body);
        motion.clear();
        body->setVecX(c.to);
        EXPECT_EQ(body->vecX(), c.stored) << c.name;
        EXPECT_EQ(motion, c.events) << c.name;
    }
}

TEST_F(ZarnObjTest, SettingTheGravityFromStillIsNoStart) {
    auto body = mover(0, 0);
    recordMotion(*body);
    // A body at rest receives this small vertical velocity from gravity; if it counted as a start,
    // a resting body would keep reporting one.
    body->setVecY(0.2);
    EXPECT_TRUE(motion.empty());
    EXPECT_EQ(body->vecY(), 0.2);
}

TEST_F(ZarnObjTest, ABlockedSideCapsThatDirectionToZero) {
    auto body = mover(0, 0);
    // The upper factor 0 closes only the positive direction, so 5 becomes 0 while -5 passes.
    body->_vecXrangeMod->upper = 0;
    body->setVecX(5);
    EXPECT_EQ(body->vecX(), 0);
    body->setVecX(-5);
    EXPECT_EQ(body->vecX(), -5);
}

TEST_F(ZarnObjTest, PositionsRoundHalvesUpIntoTheRectangle) {
    auto body = mover(0, 0);
    body->setX(2.5);
    // Halves go towards positive infinity, not away from zero: 2.5 becomes 3, -2.5 becomes -2 and
    // -3.5 becomes -3. The exact value stays in x and y, so fractions of a pixel are not lost
    // between moves.
    body->setY(-2.5);
    EXPECT_EQ(body->x(), 2.5);
    EXPECT_EQ(body->rect().x, 3);
    EXPECT_EQ(body->rect().y, -2);
    body->setX(-3.5);
    EXPECT_EQ(body->rect().x, -3);
}

TEST_F(ZarnObjTest, TheFirstMoveOfAPlacedBodyIsItsRealDisplacement) {
    auto body = mover(100, 50);
    body->setVecX(3);
    body->updatePos();
    // The displacement is 103 - 100 = 3. Had the previous position still been the origin, the
    // first move would come out as 103.
    EXPECT_EQ(body->trueVector.x, 3);
    EXPECT_EQ(body->trueVector.y, 0);
    EXPECT_EQ(body->x(), 103);
}

TEST_F(ZarnObjTest, TagsStartWithTheClassNameAndRemoveEveryCopy) {
    ZarnObj wall("puffet.blocks.Wall");
    ASSERT_FALSE(wall.refs.empty());
    EXPECT_EQ(wall.refs.front(), "wall");
    wall.addRef("solid");
    // Tags may be held twice, and removing one takes out every copy. The tag from the class name
    // can be removed as well, which does not affect toString.
    wall.addRef("solid");
    wall.removeRef("solid");
    EXPECT_EQ(wall.refs, (std::vector<std::string>{"wall"}));
    wall.removeRef("wall");
    EXPECT_TRUE(wall.refs.empty());
    wall.uniqueID = "abcde";
    EXPECT_EQ(wall.toString(), "Wall(abcde)");
}

TEST_F(ZarnObjTest, UniqueIDsAreUniqueWithinAWorld) {
    auto first = mover(0, 0);
    auto second = mover(40, 0);
    // The duplicate is forced by hand. Joining the world gives the third body a fresh
    // five-character ID because its own is already in use.
    second->uniqueID = first->uniqueID;
    auto third = std::make_shared<ZarnObj>();
    third->uniqueID = first->uniqueID;
    world.objID(third);
    EXPECT_NE(third->uniqueID, first->uniqueID);
    EXPECT_EQ(third->uniqueID.size(), 5u);
}

TEST_F(ZarnObjTest, AFieldWithinAffectsOnlyBodiesWhollyInside) {
    auto field = place(0, 0, 64, 64, ObjType::FIELD);
    field->_colType = ColType::FIELD_WITHIN;
    int hits = 0;
    field->addAffector("player", [&](ZarnObj&) { ++hits; });
    // The player ends at 64 in both directions, exactly on the field's edge, and that still counts
    // as inside. At x 40 it reaches 72 and is out, so the count stays at 1.
    auto player = mover(32, 32);
    player->addRef("player");
    field->hasValidRef(*player);
    EXPECT_EQ(hits, 1);
    player->setX(40);
    field->hasValidRef(*player);
    EXPECT_EQ(hits, 1);
}

TEST_F(ZarnObjTest, AffectorsFireOncePerMatchingTagAndSendFieldEventsFirst) {
    auto field = place(0, 0, 64, 64, ObjType::FIELD);
    auto player = mover(0, 0);
    player->addRef("player");
    // The tag is added twice on purpose: the whole sequence of field event, player event and
    // affector then runs twice.
    player->addRef("player");
    std::vector<std::string> order;
    EventManager::listen(
        field.get(), CollisionEvent::FIELD_COLLISION,
        EventHandler::named(this, "f", [&](BroadcastEvent& e) { order.push_back("field:" + e.direction); }));
    EventManager::listen(player.get(), CollisionEvent::FIELD_COLLISION,
                         EventHandler::named(this, "p", [&](BroadcastEvent& e) {
                             EXPECT_EQ(e.collider, field.get());
                             order.push_back("player");
                         }));
    field->addAffector("player", [&](ZarnObj&) { order.push_back("affect"); });
    field->hasValidRef(*player);
    EXPECT_EQ(order, (std::vector<std::string>{"field:field", "player", "affect", "field:field", "player",
                                               "affect"}));

    order.clear();
    // An exception for the tag and a dead body are tested one after the other; either alone
    // suppresses the events and the affector.
    field->addException("player");
    field->hasValidRef(*player);
    field->removeException("player");
    player->isDead = true;
    field->hasValidRef(*player);
    EXPECT_TRUE(order.empty());
}

TEST_F(ZarnObjTest, CullingAClassNeedsSomethingElseOverlapped) {
    struct Ghost : ZarnObj {
        using ZarnObj::ZarnObj;
    };
    auto body = mover(0, 0);
    auto ghost = place<Ghost>(10, 10, 32, 32, ObjType::DYNAMIC);
    // The lists include the body itself, which must not count as something else overlapped. With
    // only the ghost besides it, nothing is culled.
    body->affectList = {ghost, body};
    ghost->affectList = {body, ghost};
    body->cullClassIfNotOnlyHit<Ghost>();
    EXPECT_EQ(body->affectList.size(), 2u);

    auto wall = place(16, 16, 32, 32);
    body->affectList = {ghost, wall, body};
    body->cullClassIfNotOnlyHit<Ghost>();
    // With a wall also in the list the ghost is dropped, and the removal works both ways: the body
    // disappears from the ghost's list too.
    EXPECT_EQ(body->affectList, (BodyList{wall, body}));
    EXPECT_EQ(ghost->affectList, (BodyList{ghost}));
}

TEST_F(ZarnObjTest, AdjacencyProbesJustBeyondEachSide) {
    auto body = mover(32, 32);
    auto left = wall(0, 32);
    auto right = wall(64, 32);
    auto below = wall(32, 64);
    EXPECT_EQ(body->getAdjacent("LEFT"), (BodyList{left}));
    EXPECT_EQ(body->getAdjacent("RIGHT"), (BodyList{right}));
    EXPECT_EQ(body->getAdjacent("DOWN"), (BodyList{below}));
    EXPECT_TRUE(body->getAdjacent("UP").empty());
    // An unknown direction does not shift the probe, so the body finds itself.
    EXPECT_EQ(body->getAdjacent("NOWHERE"), (BodyList{body}));
    // A leading minus excludes bodies with that tag, here the wall found on the left above.
    EXPECT_TRUE(body->getAdjacent("LEFT", 1, "-wall").empty());
}

TEST_F(ZarnObjTest, DyingLeavesTheWorldAndTheBus) {
    auto body = mover(0, 0);
    recordCollisions(*body, "body");
    // Dying removes the body from the world's lists, clears its world pointer and ends its
    // subscriptions; the broadcast below therefore reaches nobody.
    body->die();
    EXPECT_TRUE(body->isDead);
    EXPECT_EQ(body->world, nullptr);
    EXPECT_TRUE(world.objArray.empty());
    EXPECT_TRUE(world.dynamicArray.empty());
    EventManager::broadcast(body.get(), CollisionEvent::COLLISION);
    EXPECT_TRUE(collisions.empty());
}

TEST_F(ZarnObjTest, ADestroyedBodyLeavesNoSubscriptionBehind) {
    int calls = 0;
    const void* address = nullptr;
    {
        ZarnObj body;
        // The bus uses the address only as a key. A later object could be created at the same
        // address and would inherit the handler if destruction did not remove it.
        address = &body;
        EventManager::listen(address, CollisionEvent::COLLISION,
                             EventHandler::named(this, "hit", [&](BroadcastEvent&) { ++calls; }));
    }
    EventManager::broadcast(address, CollisionEvent::COLLISION);
    EXPECT_EQ(calls, 0);
}

} // namespace
