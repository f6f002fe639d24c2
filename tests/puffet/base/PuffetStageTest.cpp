/*
 * Loads small levels built from lists of placed objects into a test host and checks how the stage
 * builds, turns, pauses, wins, records and ends them. Cases usually go through play(), which loads
 * the map, waits out the play-in and points `stage` at the host's new stage. Keys enter through
 * PuffetKeyController and take effect as the runtime steps, while results are read from the stage,
 * from Tracking and from the host's journal of records, achievements and uploads. Much of the
 * state is static in PuffetStage, Tracking and Config and so outlives a single stage.
 */
#include "puffet/base/PuffetStage.h"

#include "platform/Runtime.h"
#include "puffet/Config.h"
#include "puffet/Tracking.h"
#include "puffet/players/Player.h"
#include "support/LevelPlayHost.h"
#include "zarn2D/Z2dDocument.h"
#include "zarn2D/events/EventManager.h"

#include <functional>
#include <gtest/gtest.h>

namespace puffet {
namespace {

constexpr int KEY_W = 87, KEY_A = 65, KEY_S = 83, KEY_D = 68;

// A closed room of `w` by `h` tiles with the character standing in its bottom-left corner.
std::vector<PlacedObject> room(int w, int h) {
    // The side walls start at row 1 and are h - 2 tall, so they do not overlap the top and bottom
    // rows. Room 8 by 7 puts the character at tile (1, 5), and its five objects are the count
    // other cases build on.
    return {{"puffet.blocks.Wall", 0, 0, w, 1},
            {"puffet.blocks.Wall", 0, h - 1, w, 1},
            {"puffet.blocks.Wall", 0, 1, 1, h - 2},
            {"puffet.blocks.Wall", w - 1, 1, 1, h - 2},
            {"puffet.players.Player", 1, h - 2}};
}

// Only the strength is set; the other fields of the payload keep their defaults.
zarn::EventPayload shake(double amount) {
    zarn::EventPayload payload;
    payload.amount = amount;
    return payload;
}

class PuffetStageTest : public testing::Test {
protected:
    void play(std::vector<PlacedObject> objects, int w = 8, int h = 7) {
        // The map is loaded anew on each call, so a case may call this again after ending the
        // first stage. References taken from the earlier stage must then be fetched again.
        host.play(levelMapText(w, h, objects), "test_level");
        stage = host.stage.get();
        runtime.advance(1500); // past the play-in
        ASSERT_FALSE(stage->isPlayingIn);
    }
    // Runs frames until the condition holds; the time it took in ms, or -1.
    int64_t msUntil(const std::function<bool()>& condition, int64_t limit = 3000) {
        const int64_t start = runtime.now();
        // The condition is tested before the first step, so one that already holds gives 0 and no
        // time passes. Time moves in whole frames, so the result may lie up to a frame past the
        // true moment.
        while (!condition()) {
            if (runtime.now() - start > limit) return -1;
            runtime.step();
        }
        return runtime.now() - start;
    }
    // Casting to a reference makes a camera target that is not a Player throw instead of yielding
    // null.
    players::Player& player() { return dynamic_cast<players::Player&>(*stage->cameraTarget); }

    // The host is built on the runtime, so the runtime is declared first: it is then constructed
    // before the host and destroyed after it.
    platform::Runtime runtime;
    LevelPlayHost host{runtime, ""};
    PuffetStage* stage = nullptr;
};

TEST_F(PuffetStageTest, SettingsSetFlagsBuildNothingAndDoNotCarryOver) {
    auto objects = room(8, 7);
    objects.push_back({"puffet.settings.MoveCount", 3, 3});
    objects.push_back({"puffet.settings.MoveCount", 4, 3});
    objects.push_back({"puffet.settings.ClearColoursToWin", 5, 3});
    objects.push_back({"puffet.settings.Wrap", 5, 4});
    play(objects);
    // The four settings leave no bodies behind, so only the room's five objects count. Each
    // MoveCount adds one to the limit, hence 2.
    EXPECT_EQ(stage->objArray.size(), 5u);
    EXPECT_EQ(PuffetStage::_maxMoves, 2);
    EXPECT_TRUE(PuffetStage::_clearColoursToWin);
    EXPECT_TRUE(stage->wrap);

    host.stage->end();
    host.play(levelMapText(8, 7, room(8, 7)), "next_level");
    // Both of these are static and would keep the first level's values if loading did not reset
    // them.
    EXPECT_EQ(PuffetStage::_maxMoves, 0);
    EXPECT_FALSE(PuffetStage::_clearColoursToWin);
    EXPECT_FALSE(host.stage->wrap);
}

TEST_F(PuffetStageTest, BoundsAddTwiceTheSmallestOffsetAsMargin) {
    PuffetStage level(host.registry);
    zarn::Z2dDocument document;
    // Eight walls cover columns 2 to 9 in row 3. The right edge is at 10 tiles and the smallest x
    // is 2, so the width is 10 + 2 * 2 = 14 tiles; the bottom edge is at 4 and the smallest y is
    // 3, so the height is 4 + 2 * 3 = 10.
    for (int x = 2; x <= 9; ++x)
        document.objects.push_back({"puffet.blocks.Wall", double(x), 3, 1, 1, {}});
    level.loadZ2D(document);
    EXPECT_DOUBLE_EQ(level.bounds.width, 14 * 32);
    EXPECT_DOUBLE_EQ(level.bounds.height, 4 * 32 + 2 * 3 * 32);

    PuffetStage empty(host.registry);
    // With no objects there is nothing to measure, and the width comes out as 20000.
    empty.loadZ2D({});
    EXPECT_DOUBLE_EQ(empty.bounds.width, 20000);
    level.end();
    empty.end();
}

TEST_F(PuffetStageTest, NamesWithoutAClassAreSkippedAndReported) {
    // A class not built yet that the type-name rule leaves as it is (the player's name becomes the
    // level's character, which is built).
    std::vector<std::string> waiting;
    for (const std::string& name : host.registry.notBuilt())
        if (PuffetStage::parseTypeName(name, 0).className == name) waiting.push_back(name);
    if (waiting.empty()) GTEST_SKIP() << "every level-object class is built";
    const std::string unbuilt = waiting.front();
    host.play(levelMapText(8, 7,
                           {{"puffet.blocks.Wall", 0, 6, 8},
                            {unbuilt, 2, 2},
                            {"puffet.blocks.NoSuchThing", 3, 2},
                            {"puffet.players.Player", 1, 5}}),
              "broken");
    EXPECT_EQ(host.stage->objArray.size(), 2u);
    // Problems are reported in map order, and the wall and the character are still built around
    // the two that failed.
    ASSERT_EQ(host.problems.size(), 2u);
    EXPECT_NE(host.problems[0].find(unbuilt), std::string::npos);
    EXPECT_NE(host.problems[1].find("puffet.blocks.NoSuchThing"), std::string::npos);
}

// The character rule turns "Vaviz" and "Puffet" in any name into the level's character; a class it would
// turn into a name no class bears keeps its own, so a level builds whatever its place in the list.
TEST_F(PuffetStageTest, TheCharacterRuleLeavesEveryClassBuildable) {
    for (int levelIndex : {0, 1})
        for (const char* name : {"puffet.blocks.VavizInCage", "puffet.players.PuffetGravityAffected"})
            EXPECT_EQ(PuffetStage::parseTypeName(name, levelIndex).className, name) << levelIndex;
    // The rule works in both directions: index 0 turns Vaviz into Puffet, and index 1 turns Puffet
    // into Vaviz.
    EXPECT_EQ(PuffetStage::parseTypeName("puffet.puzzles.VavizOnly", 0).className,
              "puffet.puzzles.PuffetOnly");
    EXPECT_EQ(PuffetStage::parseTypeName("puffet.puzzles.PuffetOnly", 1).className,
              "puffet.puzzles.VavizOnly");
}

TEST_F(PuffetStageTest, OddLevelsPlayTheSecondCharacter) {
    // The index has to be set before loading, because the placed Player gets its class from it
    // while the level is built.
    host.levelIndex = 1;
    play(room(8, 7));
    EXPECT_EQ(stage->cameraTarget->className, "puffet.players.Vaviz");
}

TEST_F(PuffetStageTest, EggsAndExitsLieBeneathTheArtAndTheCharacterOnTop) {
    auto objects = room(8, 7);
    objects.push_back({"puffet.puzzles.Star", 3, 5});
    objects.push_back({"puffet.puzzles.Exit", 6, 5});
    objects.push_back({"puffet.blocks.FourDir", 4, 5});
    host.play(levelMapText(8, 7, objects, "rock"), "layers");
    // Children are drawn in list order, so a higher index lies nearer the viewer and the last
    // child is on top.
    const auto& children = host.stage->display->children();
    const auto indexOf = [&](const std::string& className) {
        for (const auto& body : host.stage->objArray)
            if (body->className == className) return host.stage->display->getChildIndex(*body->display);
        return -1;
    };
    EXPECT_EQ(indexOf("puffet.players.Puffet"), int(children.size()) - 1);
    EXPECT_LT(indexOf("puffet.puzzles.Star"), indexOf("puffet.blocks.FourDir"));
    EXPECT_LT(indexOf("puffet.puzzles.Exit"), indexOf("puffet.blocks.FourDir"));
}

TEST_F(PuffetStageTest, TurnsTakeTheirTimeCountOnceAndIgnoreKeysMeanwhile) {
    play(room(8, 7));
    struct Turn {
        int key;
        int64_t ms;
        double rotation;
        const char* log;
    };
    // Turn keys are relative to the gravity in place: A a quarter turn, then W the half turn to D, then
    // S no turn at all, which still pauses and resumes.
    const Turn turns[] = {{KEY_A, 400, -90, "A,"}, {KEY_W, 600, 90, "A,D,"}, {KEY_S, 400, 90, "A,D,"}};
    int counted = 0;
    for (const Turn& turn : turns) {
        PuffetKeyController::_keyDown(turn.key);
        PuffetKeyController::_keyUp(turn.key);
        runtime.step();
        // One step is enough for the key to start the turn, and the stage stays paused until the
        // turn is over.
        EXPECT_TRUE(stage->paused);
        // A gravity key during the turn is neither turned to nor logged.
        PuffetKeyController::_keyDown(KEY_W);
        PuffetKeyController::_keyUp(KEY_W);
        const int64_t took = msUntil([&] { return !stage->paused; });
        // Timing starts a frame after the key and ends on a whole frame, so the match cannot be
        // exact.
        EXPECT_NEAR(double(took), double(turn.ms), 34) << turn.log;
        EXPECT_DOUBLE_EQ(host.container->rotation, turn.rotation);
        EXPECT_EQ(Tracking::keyLog, turn.log);
        // Each logged turn adds two characters to the log. "A," has 2 > 0 and counts 1, "A,D," has
        // 4 > 2 and counts 2, and the same log again has 4 > 4, which is false, so S adds no turn.
        if (std::string(turn.log).size() > 2 * size_t(counted)) ++counted;
        EXPECT_EQ(Tracking::turnsThisLevel, counted);
        runtime.advance(100);
    }
    EXPECT_EQ(PuffetStage::lastKey, KEY_D);
}

TEST_F(PuffetStageTest, AnArrowHeldThroughATurnMeansTheNewDirection) {
    play(room(8, 7));
    PuffetKeyController::_keyDown(KEY_D);
    PuffetKeyController::_keyUp(KEY_D);
    runtime.step();
    ASSERT_TRUE(stage->paused);
    PuffetKeyController::_keyDown(39); // the screen's right, held while the level turns a quarter
    ASSERT_GE(msUntil([&] { return !stage->paused; }), 0);
    // The resumed stage needs a frame with the arrow still down to take it up before the release.
    runtime.step();
    PuffetKeyController::_keyUp(39);
    // The character is also at rest before it sets off, so the test on y, which starts at 5 * 32,
    // keeps the wait from ending at once.
    ASSERT_GE(msUntil([&] { return player().vecY() == 0 && player().vecX() == 0 && player().y() < 5 * 32; }),
              0);
    // After the quarter turn to D the screen's right is the level's up, so the arrow is logged as
    // UP and the character rises from row 5 to row 1, below the top wall.
    EXPECT_EQ(Tracking::keyLog, "D,UP,");
    EXPECT_DOUBLE_EQ(player().x(), 1 * 32);
    EXPECT_DOUBLE_EQ(player().y(), 1 * 32);
}

TEST_F(PuffetStageTest, ALaterShakeEndsWithTheFirstOnesStop) {
    play(room(8, 7));
    // The setting is shared by the whole program, so its old value is put back at the end.
    const bool shakes = Config::screenShake;
    Config::screenShake = true;
    zarn::EventManager::broadcast(nullptr, "screenshake", shake(1));
    runtime.advance(150);
    zarn::EventManager::broadcast(nullptr, "screenshake", shake(2));
    EXPECT_DOUBLE_EQ(PuffetStage::_shaking, 2);
    // The first shake stops 200 ms after it began. 150 ms have passed, so the second, stronger one
    // gets only the remaining 50.
    EXPECT_NEAR(double(msUntil([] { return PuffetStage::_shaking == 0; })), 50, 17);
    Config::screenShake = shakes;
}

TEST_F(PuffetStageTest, LeavingTheLevelKillsOrWraps) {
    play(room(8, 7));
    players::Player& puffet = player();
    // The limit is one tile beyond the left edge: at -32 the character survives, and one unit
    // further it is killed, which shows as no longer collidable.
    puffet.setX(-32);
    stage->killIfOutsideBounds();
    EXPECT_TRUE(puffet.collidable);
    puffet.setX(-33);
    stage->killIfOutsideBounds();
    EXPECT_FALSE(puffet.collidable);

    host.stage->end();
    auto objects = room(8, 7);
    objects.push_back({"puffet.settings.Wrap", 3, 3});
    play(objects);
    player().setX(-33);
    stage->killIfOutsideBounds();
    EXPECT_TRUE(player().collidable);
    // The room starts at offset 0 and so gets no margin: its width is 8 * 32 = 256, and the
    // character comes back in at 255.
    EXPECT_DOUBLE_EQ(player().x(), stage->bounds.width - 1);
}

TEST_F(PuffetStageTest, OnlyATurnsEndOrALandingResumesAStagePausedForThem) {
    play(room(8, 7));
    stage->pause(); // the pause panel
    // Neither of these calls may lift a pause that was not made for a turn or a landing; only the
    // plain resume() does.
    PuffetStage::restartGravity();
    stage->tapLastKey();
    EXPECT_TRUE(stage->paused);
    stage->resume();
    EXPECT_FALSE(stage->paused);

    stage->winStage();
    PuffetStage::restartGravity();
    // Once the level is won even resume() leaves the stage paused, and a second winStage() adds no
    // second record.
    stage->resume();
    EXPECT_TRUE(stage->paused);
    stage->winStage();
    EXPECT_EQ(host.records.size(), 1u);
}

TEST_F(PuffetStageTest, EndCancelsEveryTimerTweenAndSubscription) {
    play(room(8, 7));
    bool fired = false;
    stage->setTimeout(100, [&] { fired = true; });
    stage->allowDoor(); // no closed exit: nothing to show
    PuffetKeyController::_keyDown(KEY_A);
    PuffetKeyController::_keyUp(KEY_A);
    runtime.step(); // the turn's tween runs
    int heard = 0;
    // This listener belongs to the test and not to the stage, so its silence after end() shows
    // that the stage's end clears subscriptions made by others too.
    zarn::EventManager::listen(
        nullptr, "keyPress",
        zarn::EventHandler::named(this, "heard", [&](zarn::BroadcastEvent&) { ++heard; }));
    // Taken in the middle of the turn, so a tween that survived end() would move the container
    // away from this value.
    const double rotation = host.container->rotation;
    stage->end();
    EXPECT_EQ(host.ends, 1);
    EXPECT_TRUE(stage->tasks.empty());
    EXPECT_TRUE(stage->objArray.empty());
    // Outlasts both the 100 ms timeout and the 400 ms that a quarter turn takes.
    runtime.advance(1000);
    EXPECT_FALSE(fired);
    EXPECT_DOUBLE_EQ(host.container->rotation, rotation); // the turn stopped where it was
    zarn::EventPayload press;
    press.keyCode = KEY_S;
    zarn::EventManager::broadcast(nullptr, "keyPress", press);
    EXPECT_EQ(heard, 0);
}

// One row of the table: where the level returns to, how it ended and with how many turns, then
// what the host must have received. `file` is compared only when a record is expected.
struct RecordCase {
    const char* returnTo;
    bool completed;
    int turns;
    size_t records;
    const char* file;
    std::vector<std::string> achievements;
    size_t uploads;
    int editorWins;
};

// Adds the table's parameter to the same fixture, so play() and the host work here as in the other
// cases.
class StageRecord : public PuffetStageTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(StageRecord, RecordsAndAwardsByWhereTheLevelCameFrom) {
    const RecordCase& c = GetParam();
    host.returnTo = c.returnTo;
    play(room(8, 7));
    // Set directly, after loading, so that a row can ask for 50 turns without playing them.
    Tracking::turnsThisLevel = c.turns;
    if (c.completed)
        stage->winStage();
    else
        stage->record(false);
    // An assertion rather than an expectation, because records[0] is read next and must exist.
    ASSERT_EQ(host.records.size(), c.records);
    if (c.records) {
        EXPECT_EQ(host.records[0].file, c.file);
        EXPECT_EQ(host.records[0].completed, c.completed);
        EXPECT_EQ(host.records[0].turns, c.turns);
    }
    EXPECT_EQ(host.achievements, c.achievements);
    EXPECT_EQ(host.uploads.size(), c.uploads);
    EXPECT_EQ(host.editorWins, c.editorWins);
    // The time is filled in for every row, including the editor's, which makes no record.
    EXPECT_FALSE(Tracking::time.empty());
}

// A level with no return target is recorded under its own name and uploaded only when completed;
// one from the editor counts as an editor win and leaves no record or upload; one from the browser
// is recorded under a prefixed name. The turn counts 0 and 50 each earn an achievement, while 3
// earns none.
INSTANTIATE_TEST_SUITE_P(
    Win, StageRecord,
    testing::Values(RecordCase{"", true, 0, 1, "test_level", {"FINISH_A_PUZZLE_WITHOUT_ROTATING"}, 1, 0},
                    RecordCase{"", true, 3, 1, "test_level", {}, 1, 0},
                    RecordCase{"", true, 50, 1, "test_level", {"ROTATE_50_TIMES_IN_A_PUZZLE"}, 1, 0},
                    RecordCase{"", false, 0, 1, "test_level", {"FINISH_A_PUZZLE_WITHOUT_ROTATING"}, 0, 0},
                    RecordCase{"editor", true, 0, 0, "", {}, 0, 1},
                    RecordCase{"browser", true, 2, 1, "PuffetMaker_someone_shared", {}, 1, 0}));

TEST_F(PuffetStageTest, MovingBodiesAreCounted) {
    auto objects = room(8, 7);
    objects.push_back({"puffet.blocks.FourDir", 4, 1});
    play(objects);
    // The block fell at the start; a turn up sends it back while the character keeps to the floor.
    PuffetKeyController::_keyDown(KEY_W);
    PuffetKeyController::_keyUp(KEY_W);
    // With the character at rest, the single moving body must be the block, so the counter takes
    // in blocks as well as characters.
    ASSERT_GE(msUntil([&] { return PuffetStage::_puffetsMoving == 1; }), 0);
    EXPECT_EQ(player().vecX(), 0);
    EXPECT_EQ(player().vecY(), 0);
}

} // namespace
} // namespace puffet
