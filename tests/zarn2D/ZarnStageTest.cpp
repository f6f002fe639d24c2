/*
 * Steps a small 2D world by hand and checks what a step promises: event order, sorting along
 * gravity, rest marking, contact resolution, and the fate of bodies added or removed midway. Tests
 * place bodies through the fixture's helpers, call `world.pass()`, then read positions, `objArray`
 * or a log filled by event handlers. A second fixture registers classes by name and feeds level
 * documents and a tile map through the loaders. Later tests hand the stepping to a `Runtime`, and
 * compare the overlap search with a full scan.
 */
#include "WorldFixture.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/Z2dDocument.h"
#include "zarn2D/events/StageEvent.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ZarnStageTest : public WorldFixture {
protected:
    // Appends the type of each listed stage event to `log` in the order of sending. The handlers
    // hold a reference, so `log` must outlive the broadcasts that the test causes.
    void recordStage(std::vector<std::string>& log) {
        for (auto type : {StageEvent::PASS, StageEvent::PASS_COMPLETE, StageEvent::PAUSE, StageEvent::RESUME,
                          StageEvent::END})
            EventManager::listen(&world, type,
                                 EventHandler::named(this, std::string(type),
                                                     [&log](BroadcastEvent& e) { log.push_back(e.type); }));
    }
};

// The two calls of `resume` log one event because the second finds the world already running,
// while `pause` announces itself both times. After `end`, a further `resume` is silent, so "end"
// stays last.
TEST_F(ZarnStageTest, PauseResumeAndEndAnnounceThemselves) {
    std::vector<std::string> log;
    recordStage(log);
    EXPECT_TRUE(world.paused);
    world.resume();
    world.resume();
    EXPECT_FALSE(world.paused);
    world.pause();
    world.pause();
    EXPECT_TRUE(world.paused);
    world.end();
    world.resume();
    EXPECT_EQ(log, (std::vector<std::string>{"resume", "pause", "pause", "end"}));
}

TEST_F(ZarnStageTest, AStepIsFramedByPassAndPassComplete) {
    std::vector<std::string> log;
    recordStage(log);
    auto body = mover(0, 0);
    EventManager::listen(body.get(), "start",
                         EventHandler::named(this, "s", [&](BroadcastEvent&) { log.push_back("start"); }));
    // The body starts at y 0 with no velocity, so one step of gravity gives both the speed and the
    // distance of 0.2 expected below. The speed is therefore changed before the body is moved.
    body->gravityAffected = true;
    world.pass();
    EXPECT_EQ(log, (std::vector<std::string>{"pass", "passComplete"})) << "gravity alone sends no start";
    EXPECT_FALSE(world._firstPass);
    EXPECT_DOUBLE_EQ(body->y(), 0.2);
}

// The order matters because contacts are resolved in it: bodies furthest along gravity come first.
// Equal positions keep their registration order, which makes a step repeatable.
TEST_F(ZarnStageTest, BodiesAreSortedAlongGravityStably) {
    auto high = mover(0, 32);
    auto low = mover(40, 64);
    auto level1 = wall(80, 32);
    auto level2 = wall(120, 32);
    world.pass();
    // Gravity points down here, so `low` at y 64 leads. The three bodies at y 32 follow as they
    // were registered.
    EXPECT_EQ(world.objArray, (BodyList{low, high, level1, level2}));
    world.gravity = {0, -0.2};
    world.pass();
    EXPECT_EQ(world.objArray, (BodyList{high, level1, level2, low}));
    // With gravity on both axes, `low` is furthest along each of them (x 200, y 64), so it must
    // lead however the axes are weighed.
    world.gravity = {0.3, 0.2};
    low->setX(200);
    world.pass();
    EXPECT_EQ(world.objArray.front(), low);

    ZarnStage still(registry);
    // Zero gravity gives no direction to sort along, and the registration order is expected to
    // stand.
    still.gravity = {0, 0};
    auto a = std::make_shared<ZarnObj>();
    auto b = std::make_shared<ZarnObj>();
    a->setY(10);
    still.objID(a);
    still.objID(b);
    still.pass();
    EXPECT_EQ(still.objArray, (BodyList{a, b}));
}

TEST_F(ZarnStageTest, RestComesOnTheThirdStillStep) {
    auto body = mover(0, 0);
    auto block = wall(64, 0);
    // Each pair holds the x speed set before a step and whether the body must be at rest after it.
    const std::vector<std::pair<double, bool>> steps = {{0, false}, {0, false}, {0, true},  {1, false},
                                                        {0, true},  {1, false}, {1, false}, {0, true}};
    // A still step adds 2 up to a ceiling of 5, a moving step takes 1 away, and rest means
    // standing at 5. From zero that gives 2, 4, 5; one moving step drops to 4 and ends the rest,
    // and the next still step restores it. After two moving steps the count is 3, and a single
    // still step is again enough.
    const std::vector<double> counts = {2, 4, 5, 4, 5, 4, 3, 5};
    for (size_t i = 0; i < steps.size(); ++i) {
        body->movementVector.x = steps[i].first;
        world.pass();
        EXPECT_EQ(body->atRest, steps[i].second) << "step " << i + 1;
        EXPECT_EQ(body->atRestCount, counts[i]) << "step " << i + 1;
    }
    EXPECT_TRUE(block->atRest) << "static bodies are marked too";
}

// A speed component of exactly 0.01 or -0.01 still counts as still, and 0.02 does not. The moving
// body's count stays at 0 instead of going negative.
TEST_F(ZarnStageTest, TheRestBandIncludesItsEnds) {
    auto slow = mover(0, 0);
    auto slower = mover(100, 0);
    world.removeObj(*slow); // keep them out of the move: only the marking is under test
    world.removeObj(*slower);
    // `afterPass` marks the bodies in `objArray`, so the removed bodies are put back into that
    // list by hand.
    world.objArray = {slow, slower};
    slow->movementVector = {0.02, 0};
    slower->movementVector = {0.01, -0.01};
    world.afterPass();
    EXPECT_EQ(slow->atRestCount, 0);
    EXPECT_EQ(slower->atRestCount, 2);
}

// Objects come back in registration order, and `hidden` is left out of each result because it is
// not collidable, even where its tags match.
TEST_F(ZarnStageTest, PointQueriesFilterByTags) {
    auto solid = wall(0, 0);
    solid->addRef("solid");
    auto enemy = mover(0, 0);
    enemy->addRef("solid");
    enemy->addRef("enemy");
    auto hidden = wall(0, 0);
    hidden->addRef("solid");
    hidden->collidable = false;
    // No tag is added by hand: the "star" tag comes from the class name "test.Star", as "wall"
    // does for the walls queried at the end.
    auto star = place(0, 0, 32, 32, ObjType::FIELD, "test.Star");
    const platform::Point inside{10, 10};
    struct Case {
        const char* name;
        RefQuery query;
        BodyList found;
    };
    // A match needs at least one positive tag and no negative one. `enemy` carries both "solid"
    // and "enemy", so {"solid", "-enemy"} leaves only `solid`. A lone negative tag or an empty
    // list therefore finds nothing, whereas a default query applies no filter at all.
    const Case cases[] = {
        {"no filter", RefQuery(), {solid, enemy, star}},
        {"one tag", RefQuery("enemy"), {enemy}},
        {"positive and negative", RefQuery({"solid", "-enemy"}), {solid}},
        {"negative first decides", RefQuery({"-solid", "star"}), {star}},
        {"negative alone", RefQuery("-enemy"), {}},
        {"empty list", RefQuery(std::vector<std::string>{}), {}},
        {"class tag", RefQuery("star"), {star}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.getObjsAt(inside, c.query), c.found) << c.name;

    EXPECT_TRUE(world.getObjsAt({32, 10}).empty()) << "right edge is outside";
    EXPECT_TRUE(world.getObjsAt({10, 32}).empty()) << "bottom edge is outside";
    EXPECT_EQ(world.getObjsAt({0, 0}, "wall"), (BodyList{solid})) << "left and top edges are inside";
}

// The list is changed in place, and the survivors keep their relative order: a, a, b, a, b becomes
// a, b.
TEST_F(ZarnStageTest, RemoveDuplicatesKeepsFirstOccurrences) {
    auto a = wall(0, 0);
    auto b = wall(40, 0);
    BodyList list{a, a, b, a, b};
    ZarnStage::removeDuplicates(list);
    EXPECT_EQ(list, (BodyList{a, b}));
}

// A body that runs an action from inside its move.
struct ActingBody : ZarnObj {
    using ZarnObj::ZarnObj;
    // Runs after the base class has moved the body, so it can kill this body or another one while
    // the step is still walking the list.
    std::function<void()> onMove;
    int moves = 0;
    // Counts before moving, so `moves` tells how many turns the step gave this body even if the
    // action then removes it.
    void updatePos() override {
        ++moves;
        ZarnObj::updatePos();
        if (onMove) onMove();
    }
};

// The bodies share y 0, so they move in registration order. A plain index walk over a shrinking
// list would jump over `third` once `second` is erased.
TEST_F(ZarnStageTest, ABodyRemovedDuringTheMoveDoesNotMakeTheNextOneMissIt) {
    auto first = place<ActingBody>(0, 0, 32, 32, ObjType::DYNAMIC);
    auto second = place<ActingBody>(100, 0, 32, 32, ObjType::DYNAMIC);
    auto third = place<ActingBody>(200, 0, 32, 32, ObjType::DYNAMIC);
    // The local `second` pointer keeps the object alive while it dies inside its own move.
    second->onMove = [&] { second->die(); };
    world.pass();
    EXPECT_EQ(first->moves, 1);
    EXPECT_EQ(second->moves, 1);
    EXPECT_EQ(third->moves, 1);

    // `third` is now removed before its turn. Its count must stay at 1, so a body is checked for
    // removal when its turn comes and not only at the start of the step.
    first->onMove = [&] { third->die(); };
    world.pass();
    EXPECT_EQ(third->moves, 1) << "removed before its turn: not moved";
}

// Both movers sink into the floor and `doomed` comes first, as they share y 40 and it was
// registered earlier. Its removal in the contact handler must not shift `next` out of the
// resolution walk.
TEST_F(ZarnStageTest, ABodyRemovedByItsOwnContactDoesNotMakeTheNextOneMissItsResolution) {
    auto floor = place(0, 64, 200, 32, ObjType::STATIC);
    auto doomed = mover(0, 40);
    auto next = mover(100, 40);
    EventManager::listen(doomed.get(), CollisionEvent::COLLISION,
                         EventHandler::named(this, "die", [&](BroadcastEvent&) { doomed->die(); }));
    world.pass();
    // The floor's top is at 64 and the body is 32 high, so being pushed out of it means ending at
    // y 32.
    EXPECT_EQ(next->y(), 32) << "the next body was still pushed out of the floor";
    EXPECT_EQ(doomed->world, nullptr);
}

TEST_F(ZarnStageTest, DeadBodiesTakePartInNoPairResolution) {
    auto floor = place(0, 64, 200, 32, ObjType::STATIC);
    auto first = mover(0, 40);
    // Covers x from 20 and y from 10, so its lower edge cuts into `first`, which starts at y 40.
    // `first` lies further along gravity and is resolved earlier, which lets its floor contact
    // kill `second` before their own pair comes up.
    auto second = mover(20, 10);
    // The contact of `first` with the floor kills `second`, which overlaps `first` and still stands in
    // its overlap list for this step.
    EventManager::listen(first.get(), CollisionEvent::COLLISION,
                         EventHandler::named(this, "kill", [&](BroadcastEvent&) { second->die(); }));
    recordCollisions(*second, "second");
    world.pass();
    // Neither an event nor a push may reach the dead body, so its y also stays where it was
    // placed.
    EXPECT_TRUE(collisions.empty());
    EXPECT_EQ(second->y(), 10);
}

// A body created inside a contact handler keeps its place until the next step, although it already
// overlaps the floor. The following step then lifts it from 40 to 32.
TEST_F(ZarnStageTest, BodiesRegisteredDuringAStepWaitForTheNext) {
    auto floor = place(0, 64, 200, 32, ObjType::STATIC);
    auto body = mover(0, 40);
    std::shared_ptr<ZarnObj> added;
    EventManager::listen(body.get(), CollisionEvent::COLLISION,
                         EventHandler::named(this, "spawn", [&](BroadcastEvent&) {
                             // The check limits the test to one spawned body, however often the
                             // contact is reported.
                             if (!added) added = mover(100, 40);
                         }));
    world.pass();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->y(), 40);
    world.pass();
    EXPECT_EQ(added->y(), 32);
}

// Only bodies that share some horizontal extent with the asking body count. The wall at y 40 is
// the closest vertically but starts at x 100, so the one at y 64 wins over the one at y 100.
TEST_F(ZarnStageTest, FloorIsTheNearestBodyBelow) {
    auto body = mover(0, 0);
    auto far = wall(0, 100);
    auto nearer = wall(16, 64);
    wall(100, 40);
    EXPECT_EQ(world.getFloor(*body), nearer);
    EXPECT_NE(world.getFloor(*body), far);
}

class LoadZ2DTest : public WorldFixture {
protected:
    // Has one field of each type that a level property can be converted to here: text, real
    // number, whole number and flag.
    struct Door : ZarnObj {
        using ZarnObj::ZarnObj;
        std::string colour;
        double speed = 0;
        int count = 0;
        bool open = false;
    };

    void SetUp() override {
        WorldFixture::SetUp();
        registry.add("test.Wall", [] { return std::make_shared<ZarnObj>("test.Wall"); });
        // The member table is an allow list: a property can set only the fields named in it, even
        // if the class has others.
        registry.add("test.Door", [] { return std::make_shared<Door>("test.Door"); },
                     {{"colour", ObjectRegistry::member(&Door::colour)},
                      {"speed", ObjectRegistry::member(&Door::speed)},
                      {"count", ObjectRegistry::member(&Door::count)},
                      {"open", ObjectRegistry::member(&Door::open)}});
    }

    // Fixes the size at 1 by 2, so tests vary only the class, position and properties.
    static Z2dObject object(std::string ref, double x, double y, std::vector<Z2dProperty> properties = {}) {
        return Z2dObject{std::move(ref), x, y, 1, 2, std::move(properties)};
    }
};

TEST_F(LoadZ2DTest, BuildsEachObjectAndSetsItsAllowedMembers) {
    Z2dDocument document;
    document.objects = {
        object("test.Wall", 3.7, 4),
        object("test.Door", 10, 20, {{"colour", "B"}, {"speed", "1.5"}, {"count", "3"}, {"open", "true"}})};
    EXPECT_TRUE(world.loadZ2D(document).empty());
    ASSERT_EQ(world.objArray.size(), 2u);
    const auto& wallBody = *world.objArray[0];
    // The x of 3.7 became 3: the fraction is dropped, not rounded.
    EXPECT_EQ(wallBody.rect(), (platform::Rectangle{3, 4, 1, 2}));
    EXPECT_EQ(wallBody.id, 1);
    auto* door = dynamic_cast<Door*>(world.objArray[1].get());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->colour, "B");
    EXPECT_EQ(door->speed, 1.5);
    EXPECT_EQ(door->count, 3);
    EXPECT_TRUE(door->open);
}

// One bad entry costs only itself. Five problems are reported: the unknown class, the unlisted
// `isDead`, "2.5" for a whole number, "yes" for a flag, and `colour` on a class registered without
// members. The other four objects are still built, and a refused value leaves the field at its
// default.
TEST_F(LoadZ2DTest, UnknownClassesAndMembersAreReportedAndSkipped) {
    Z2dDocument document;
    document.objects = {object("test.Wall", 0, 0), object("test.Wall", 1, 0), object("test.Nothing", 2, 0),
                        object("test.Door", 3, 0, {{"isDead", "true"}, {"count", "2.5"}, {"open", "yes"}}),
                        object("test.Wall", 4, 0, {{"colour", "A"}})};
    const auto problems = world.loadZ2D(document);
    EXPECT_EQ(world.objArray.size(), 4u);
    ASSERT_EQ(problems.size(), 5u);
    EXPECT_NE(problems[0].find("test.Nothing"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("isDead"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("2.5"), std::string::npos) << problems[2];
    // The unknown class takes no slot, so the door, fourth in the document, stands at index 2.
    auto* door = dynamic_cast<Door*>(world.objArray[2].get());
    ASSERT_NE(door, nullptr);
    // `isDead` is a real field of the object but is not in the registered table, so a document
    // cannot reach it.
    EXPECT_FALSE(door->isDead);
    EXPECT_EQ(door->count, 0);
    EXPECT_FALSE(door->open);
}

TEST_F(LoadZ2DTest, ABadDocumentBuildsNothing) {
    struct Case {
        const char* name;
        Z2dObject bad;
    };
    const Case cases[] = {
        {"non-finite position", Z2dObject{"test.Wall", NAN, 0, 1, 1, {}}},
        {"huge position", Z2dObject{"test.Wall", 1e12, 0, 1, 1, {}}},
        {"negative size", Z2dObject{"test.Wall", 0, 0, -1, 1, {}}},
        {"huge size", Z2dObject{"test.Wall", 0, 0, 1, 1e9, {}}},
    };
    for (const Case& c : cases) {
        Z2dDocument document;
        // The bad object comes last, behind two good ones. The list can stay empty only if the
        // whole document is checked before building starts, or if what was built is taken back.
        document.objects = {object("test.Wall", 0, 0), object("test.Wall", 1, 0), c.bad};
        EXPECT_THROW(world.loadZ2D(document), LevelDataError) << c.name;
        EXPECT_TRUE(world.objArray.empty()) << c.name;
    }
}

} // namespace

#include "platform/Random.h"
#include "platform/Runtime.h"
#include "zarn2D/TmxProfile.h"

namespace {

// Here the runtime's frames drive the world. At speed 2, the two frames between `resume` and
// `pause` move the body to 4.
TEST_F(ZarnStageTest, AResumedWorldStepsOnEveryFrameUntilPaused) {
    platform::Runtime runtime;
    std::vector<std::string> log;
    recordStage(log);
    auto body = mover(0, 0);
    body->setVecX(2);
    runtime.step();
    EXPECT_EQ(body->x(), 0) << "a world built paused does not step";
    world.resume();
    runtime.step();
    runtime.step();
    EXPECT_EQ(body->x(), 4);
    world.pause();
    runtime.step();
    EXPECT_EQ(body->x(), 4);
    // Resuming first means that the last check depends on `end` itself and not on the earlier
    // pause.
    world.resume();
    world.end();
    runtime.step();
    EXPECT_EQ(body->x(), 4) << "an ended world does not step";
}

TEST_F(ZarnStageTest, BodiesAreDrawnAtTheirRoundedPosition) {
    registry.add("test.Wall", [] { return std::make_shared<ZarnObj>("test.Wall"); });
    auto body = world.defineBlock("test.Wall", 10, 20, 32, 16);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->display->parent, world.display.get());
    ASSERT_TRUE(body->sprite);
    EXPECT_EQ(body->sprite->bitmapData->width(), 32);
    EXPECT_EQ(body->sprite->bitmapData->getPixel32(0, 0), 0x6600FF00u);
    // The display follows the setter at once, with no step in between, and 12.5 is drawn at 13.
    // The body keeps its exact position.
    body->setX(12.5);
    EXPECT_EQ(body->display->x, 13);
    EXPECT_EQ(body->display->y, 20);
    body->die();
    // A dead body must also leave the display list, or its picture would stay on screen.
    EXPECT_EQ(body->display->parent, nullptr);
}

TEST_F(LoadZ2DTest, AMapGivesTheBackgroundAndItsObjects) {
    const TmxProfile map = TmxProfile::parse(R"(<map width="2" height="1" tilewidth="32" tileheight="32">
        <tileset firstgid="1" name="forest"/>
        <layer width="2" height="1"><data encoding="csv">1,2</data></layer>
        <objectgroup name="Objects"><object type="test.Wall" x="32" y="0" width="32" height="32"/></objectgroup>
        </map>)");
    // The tile sheet is two tiles wide, and each half gets its own colour to show which tile was
    // copied where.
    ZarnStage::bg_src = std::make_shared<platform::BitmapData>(64, 32, true, 0xFF112233);
    ZarnStage::bg_src->fillRect({32, 0, 32, 32}, 0xFF445566);
    EXPECT_TRUE(world.loadTMX(map).empty());
    // `bg_src` is static and would carry over into other tests. It is reset before the first
    // `ASSERT`, which could leave the test early.
    ZarnStage::bg_src.reset();
    ASSERT_TRUE(world.bg);
    // Index 0 puts the background behind the other children.
    EXPECT_EQ(world.display->getChildIndex(*world.bg), 0);
    EXPECT_EQ(world.bg->bitmapData->getPixel32(0, 0), 0xFF112233u);
    // x 40 lies in the second map cell, which holds tile 2, the right half of the sheet.
    EXPECT_EQ(world.bg->bitmapData->getPixel32(40, 0), 0xFF445566u);
    ASSERT_EQ(world.objArray.size(), 1u);
    EXPECT_EQ(world.objArray[0]->rect(), (platform::Rectangle{1, 0, 1, 1}))
        << "tiles, taken as pixels by the base";
}

} // namespace

namespace {

// The step finds overlaps with a sweep; it must give each moving body the same list, in the same
// order, as testing it against every body.
TEST_F(ZarnStageTest, TheStepsOverlapListsMatchAFullScan) {
    // The fixed seed keeps the scene the same on each run, so a mismatch can be reproduced.
    platform::Random rng(2024);
    std::vector<std::shared_ptr<ZarnObj>> moving;
    for (int i = 0; i < 120; ++i) {
        const double x = rng.nextInt(300) - 20 + rng.next(), y = rng.nextInt(300) + rng.next();
        const double w = 1 + rng.nextInt(70), h = 1 + rng.nextInt(40);
        // Every third body is dynamic, which gives 40 lists to compare.
        auto body = place(x, y, w, h, i % 3 ? ObjType::STATIC : ObjType::DYNAMIC);
        body->_colType = ColType::FIELD; // nothing moves: the lists are what is compared
        if (body->_objType == ObjType::DYNAMIC) moving.push_back(body);
    }
    world.pass();
    for (const auto& body : moving) {
        // Copied before `refreshAffectList` rebuilds the same field with the full scan.
        const BodyList fromStep = body->affectList;
        body->refreshAffectList();
        // The step's list ends with the body itself, which the full scan leaves out, so it is
        // added before comparing.
        body->affectList.push_back(body);
        EXPECT_EQ(fromStep, body->affectList) << body->toString();
    }
}

} // namespace

namespace {

// Six bodies of the same size on the same spot cannot be separated by any cut, so splitting must
// stop by some rule other than the number of bodies in an area.
TEST_F(ZarnStageTest, QuadPassResolvesCrowdedSpotsWithoutEndlessCutting) {
    EXPECT_EQ(ZarnStage::divide({0, 0, 100, 50})[3], (platform::Rectangle{50, 25, 50, 25}));
    auto floor = wall(0, 64, 32, 32);
    std::vector<std::shared_ptr<ZarnObj>> stack;
    for (int i = 0; i < 6; ++i)
        stack.push_back(place(40, 40, 4, 4, ObjType::STATIC));
    // Spans y 64, where the first cut of the 128 by 128 area runs, while the floor lies below that
    // line. The pair must still be found and the body pushed up to 32.
    auto faller = mover(0, 40);
    world.quadPass({0, 0, 128, 128});
    EXPECT_EQ(faller->y(), 32);
}

} // namespace
