/*
 * Checks switches, buttons and pistons from two sides. A table builds single bodies from the
 * catalogue and compares their tags, kinds and art; the other tests put the controls into small
 * levels and watch the state they take and hand on. Some of these call checkForPassingObjects with
 * chosen velocities, while the rest start a walled level, run frames until the blocks lie still,
 * and in places turn the world with a key. The order of the add calls matters, because it decides
 * which bodies a switch handles first and which follower finds it. Results are read from the
 * control, its followers and the picture its sprite shows.
 */
#include "WalledLevel.h"
#include "puffet/LevelObjectCatalogue.h"
#include "puffet/puzzles/Button.h"
#include "puffet/puzzles/Piston.h"
#include "puffet/puzzles/Switch.h"
#include "zarn2D/rendering/AnimatedBitmap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace puffet {
namespace {

// Side of a tile in world units: a body over tile (1, 1), one wide and two high, has the rectangle
// {32, 32, 32, 64}.
constexpr double T = 32;
// Key codes of W and S. In these tests W sends resting blocks up and S brings them down again.
constexpr int KEY_W = 87, KEY_S = 83;

using platform::Point;
using platform::Rectangle;

// One row of the catalogue table: the type and argument to build from, then the values the fresh
// body must carry. The refs are compared as a vector, so their order counts too.
struct BodyCase {
    const char* type;
    // Left as {} it names no direction; WeightedPiston then takes the art facing down.
    BlockArgument argument;
    std::vector<std::string> refs;
    zarn::ObjType kind;
    zarn::ColType collision; // with a one-tile rectangle
    const char* art;
    const char* onArt;
    const char* offArt;
};

// Sets the form along with the code, as the form marks the argument as a direction. Code 37 is the
// left arrow, so direction(37) leads to the art "WeightedPistonLeft".
BlockArgument direction(int keyCode) {
    BlockArgument argument;
    argument.form = BlockArgument::Form::Direction;
    argument.direction = keyCode;
    return argument;
}

TEST(ControlsAndPistonsTest, HaveTheirKindTagsAndArt) {
    using zarn::ColType;
    using zarn::ObjType;
    const BodyCase cases[] = {
        {"puffet.puzzles.Switch",
         {},
         {"switch"},
         ObjType::FIELD,
         ColType::FIELD,
         "FourDir",
         "FourDir",
         "FourDir"},
        {"puffet.puzzles.SwitchUp",
         {},
         {"switchup"},
         ObjType::FIELD,
         ColType::FIELD,
         "FourDir",
         "SwitchUp_on",
         "SwitchUp_off"},
        {"puffet.puzzles.SwitchRightAlt",
         {},
         {"switchrightalt"},
         ObjType::FIELD,
         ColType::FIELD,
         "FourDir",
         "SwitchRight_on_alt",
         "SwitchRight_off_alt"},
        {"puffet.puzzles.Button",
         {},
         {"button"},
         ObjType::STATIC,
         ColType::FIELD,
         "FourDir",
         "FourDir",
         "FourDir"},
        {"puffet.puzzles.ButtonLeft",
         {},
         {"buttonleft"},
         ObjType::STATIC,
         ColType::FIELD,
         "FourDir",
         "ButtonLeft_down",
         "ButtonLeft_up"},
        {"puffet.puzzles.Piston",
         {},
         {"piston", "solid"},
         ObjType::STATIC,
         ColType::STICKY,
         "FourDir",
         "FourDir",
         "FourDir"},
        {"puffet.puzzles.PistonDownReversed",
         {},
         {"pistondownreversed", "solid"},
         ObjType::STATIC,
         ColType::STICKY,
         "PistonDown",
         "FourDir",
         "FourDir"},
        {"puffet.puzzles.WeightedPiston",
         direction(37),
         {"weightedpiston", "background", "solid"},
         ObjType::STATIC,
         ColType::STICKY,
         "WeightedPistonLeft",
         "FourDir",
         "FourDir"},
        {"puffet.puzzles.WeightedPiston",
         {},
         {"weightedpiston", "background", "solid"},
         ObjType::STATIC,
         ColType::STICKY,
         "WeightedPistonDown",
         "FourDir",
         "FourDir"},
    };
    // The registry starts without the game's types, so the catalogue has to fill it before the
    // first create.
    LevelObjectRegistry registry;
    LevelObjectCatalogue::fill(registry);
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.type);
        // The cast gives null for a body that is no PuffetBlock, and the assertion below then ends
        // the whole test, skipping the remaining rows.
        const auto body = std::dynamic_pointer_cast<PuffetBlock>(registry.create(c.type, c.argument));
        ASSERT_TRUE(body);
        // Has to precede colType(), since the collision types in the table are stated for this
        // size.
        body->setRect({0, 0, T, T});
        EXPECT_EQ(body->refs, c.refs);
        EXPECT_EQ(body->_objType, c.kind);
        EXPECT_EQ(body->colType(), c.collision);
        EXPECT_EQ(body->spriteName, c.art);
        EXPECT_EQ(body->onSpriteName, c.onArt);
        EXPECT_EQ(body->offSpriteName, c.offArt);
    }
}

struct PassCase {
    const char* name;
    const char* type;
    std::vector<Point> passes; // velocities of the passing body, one pass each
    bool on;
    // The expected currentState, which need not be the way the body moved: a body going right past
    // SwitchDown leaves "UP".
    const char* noted;
    // Turning on and turning off both count, while a pass that leaves the state as it was adds
    // nothing.
    int writes; // states passed to the followers
};

class SwitchPassing : public ::testing::TestWithParam<PassCase> {};

// A block sits in the switch's tile and passes it once per velocity; a follower counts the states the
// switch hands on.
TEST_P(SwitchPassing, TurnsOnlyWhenTheWayOfPassingChanges) {
    const PassCase& c = GetParam();
    testing::LevelFixture level;
    // Control and mover share tile (1, 1), so they overlap without a frame being run, and the
    // level is not started.
    auto control = std::dynamic_pointer_cast<puzzles::Switch>(level.add(c.type, 1, 1));
    auto mover = std::dynamic_pointer_cast<PuffetBlock>(level.add("puffet.blocks.FourDir", 1, 1));
    ASSERT_TRUE(control && mover);
    auto follower = std::make_shared<PuffetBlock>();
    follower->switchTarget = control;
    int writes = 0;
    // Both callbacks raise the same counter, so on followed by off gives 2. Comparing the state
    // alone would miss a repeated write of the same value.
    follower->_switchOn = follower->_switchOff = [&writes] { ++writes; };
    level.stage->objID(follower);

    for (const Point& v : c.passes) {
        // Clears the velocity of the pass before, as the setters below are skipped for a zero
        // part. Without this, the passes {-1, 0} and {0, 1} would end with a body moving along
        // both axes.
        mover->movementVector = {0, 0};
        if (v.x != 0) mover->setVecX(v.x);
        if (v.y != 0) mover->setVecY(v.y);
        control->checkForPassingObjects(*mover);
    }
    EXPECT_EQ(control->switchState(), c.on);
    EXPECT_EQ(follower->switchState(), c.on);
    EXPECT_EQ(control->currentState, c.noted);
    EXPECT_EQ(writes, c.writes);
}

// Trace of "DownThenBack": the switch starts off, {0, 1} turns it on (write 1), and {0, -1} turns
// it off and is noted as "UP" (write 2). In "DownPassedTheOffWayFirst" the switch is already off,
// so the same upward pass is noted without a write. The plain switch notes the way of passing but
// stays off for both of its passes.
INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchPassing,
    ::testing::Values(
        PassCase{"DownOnItsWay", "puffet.puzzles.SwitchDown", {{0, 1}}, true, "DOWN", 1},
        PassCase{"DownTwiceTurnsOnOnce", "puffet.puzzles.SwitchDown", {{0, 1}, {0, 2}}, true, "DOWN", 1},
        PassCase{"DownThenBack", "puffet.puzzles.SwitchDown", {{0, 1}, {0, -1}}, false, "UP", 2},
        PassCase{"DownPassedTheOffWayFirst", "puffet.puzzles.SwitchDown", {{0, -1}}, false, "UP", 0},
        PassCase{"DownIgnoresTheCrossAxis", "puffet.puzzles.SwitchDown", {{1, 0}}, false, "UP", 0},
        PassCase{"UpOnItsWay", "puffet.puzzles.SwitchUp", {{0, -1}}, true, "UP", 1},
        PassCase{"LeftOnItsWay", "puffet.puzzles.SwitchLeft", {{-1, 0}}, true, "LEFT", 1},
        PassCase{"RightPassedTheOffWayFirst", "puffet.puzzles.SwitchRight", {{-1, 0}}, false, "LEFT", 0},
        PassCase{"RightThereAndBack", "puffet.puzzles.SwitchRight", {{1, 0}, {-1, 0}}, false, "LEFT", 2},
        PassCase{"AltLikeItsBase", "puffet.puzzles.SwitchLeftAlt", {{-1, 0}}, true, "LEFT", 1},
        PassCase{"PlainOnlyTakesNote", "puffet.puzzles.Switch", {{-1, 0}, {0, 1}}, false, "DOWN", 0}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

// A single call is made, with the first body as its argument, yet the second body counts as well:
// the first alone would leave the switch on and noting "DOWN". The first was added earlier, so its
// way down is handled before the other's way up.
TEST(SwitchTest, BodiesMovingOppositeWaysCountInTheWorldsOrder) {
    testing::LevelFixture level;
    auto control = std::dynamic_pointer_cast<puzzles::Switch>(level.add("puffet.puzzles.SwitchDown", 1, 1));
    auto first = std::dynamic_pointer_cast<PuffetBlock>(level.add("puffet.blocks.FourDir", 1, 1));
    auto second = std::dynamic_pointer_cast<PuffetBlock>(level.add("puffet.blocks.FourDir", 1, 1));
    first->setVecY(1);
    second->setVecY(-1);
    control->checkForPassingObjects(*first);
    EXPECT_FALSE(control->switchState()) << "down turned it on, then up off";
    EXPECT_EQ(control->currentState, "UP");
}

// Gives access to the frames of a control's sprite. The cast is to a reference, so a sprite of
// another type throws instead of yielding null; the sprite itself must exist.
zarn::rendering::AnimatedBitmap& pictureOf(PuffetBlock& control) {
    return dynamic_cast<zarn::rendering::AnimatedBitmap&>(*control.sprite);
}

// A block falls through a switch that turns on moving down; turning the world sends it back up
// through it, and the switch turns off. The piston built after the switch follows it.
TEST(SwitchTest, AFallingBlockTurnsItOnAndRisingOff) {
    // Five by six tiles with the walls leaves rows 1 to 4 open. The block starts in row 1, passes
    // the switch in row 2 and comes to rest in row 4, so it has left the switch again when the
    // state is read.
    testing::WalledLevel level(5, 6);
    level.add("puffet.blocks.FourDir", 2, 1);
    auto control = level.addAs<puzzles::Switch>("puffet.puzzles.SwitchDown", 2, 2);
    auto piston = level.addAs<puzzles::Piston>("puffet.puzzles.PistonDown", 1, 1, 1, 2);
    ASSERT_TRUE(control && piston);
    // The link is there before the level starts; switchTarget is a weak pointer, so it has to be
    // locked for the comparison.
    EXPECT_EQ(piston->switchTarget.lock(), control);
    EXPECT_EQ(pictureOf(*control).bitmapData, pictureOf(*control).frames.at("off"));

    level.start();
    level.settleAll();
    EXPECT_TRUE(control->switchState());
    EXPECT_EQ(pictureOf(*control).bitmapData, pictureOf(*control).frames.at("on"));
    // Switched on, the piston fills the two tiles it was placed on, y 32 to 96. Switched off, it
    // is one tile high at y 0, level with the top wall.
    EXPECT_EQ(piston->rect(), (Rectangle{T, T, T, 2 * T})) << "extended";

    level.press(KEY_W);
    level.settleAll();
    EXPECT_FALSE(control->switchState());
    EXPECT_EQ(pictureOf(*control).bitmapData, pictureOf(*control).frames.at("off"));
    EXPECT_EQ(piston->rect(), (Rectangle{T, 0, T, T})) << "retracted";
}

TEST(SwitchTest, AnEnemyAloneDoesNotSetItOff) {
    testing::WalledLevel level(5, 6);
    auto enemy = level.add("puffet.enemies.Ud", 2, 1);
    auto control = level.addAs<puzzles::Switch>("puffet.puzzles.SwitchDown", 2, 2);
    level.start();
    double lowest = enemy->y();
    // Four broadcasts with 60 frames after each give the enemy 240 frames to move. Its position is
    // sampled after each frame, because it may have gone back up by the end.
    for (int hit = 0; hit < 4; ++hit) {
        zarn::EventManager::broadcast(nullptr, "playerhit");
        for (int frame = 0; frame < 60; ++frame) {
            level.steps(1);
            lowest = std::max(lowest, enemy->y());
        }
    }
    // Keeps the test from passing for nothing: y grows downwards and the switch's tile begins at
    // 64, so an enemy that stayed above it would prove nothing about the switch.
    ASSERT_GT(lowest, 2 * T) << "the enemy went down through the switch";
    EXPECT_FALSE(control->switchState());
}

// Sets up both outcomes in one level: the first block slides through its button in row 2 and rests
// below it in row 3, while the second comes to rest inside its button in row 3. A failed assertion
// in SetUp keeps the test body from running.
struct ButtonLevel : ::testing::Test {
    testing::WalledLevel level{6, 5};
    std::shared_ptr<puzzles::Button> passed, pressed;

    void SetUp() override {
        // A block falls through the first button to the floor, and onto the second, which lies on it.
        level.add("puffet.blocks.FourDir", 1, 1);
        passed = level.addAs<puzzles::Button>("puffet.puzzles.ButtonDown", 1, 2);
        level.add("puffet.blocks.FourDir", 3, 1);
        pressed = level.addAs<puzzles::Button>("puffet.puzzles.ButtonDown", 3, 3);
        ASSERT_TRUE(passed && pressed);
        level.start();
        level.settleAll();
    }
};

// A press turns the state on and also disarms the button: it is neither switchable nor collidable
// while the block lies in it.
TEST_F(ButtonLevel, ABodyComingToRestInsidePressesIt) {
    EXPECT_FALSE(passed->switchState()) << "a body sliding through presses nothing";
    EXPECT_TRUE(passed->_switchable);
    EXPECT_TRUE(pressed->switchState());
    EXPECT_FALSE(pressed->_switchable);
    EXPECT_FALSE(pressed->collidable);
    EXPECT_EQ(pictureOf(*pressed).bitmapData, pictureOf(*pressed).frames.at("on"));
    EXPECT_EQ(pressed->onSpriteName, "ButtonDown_down");
}

// Follows one button through on, still on, and off. The block rests in it, W lifts the block out,
// which arms the button without changing its state, and S drops the block in again for the second
// press.
TEST_F(ButtonLevel, ItWaitsForItsTileToEmptyBeforeTheNextPress) {
    level.steps(150);
    EXPECT_FALSE(pressed->_switchable) << "still held down by the block resting in it";
    level.press(KEY_W);
    level.settleAll();
    EXPECT_TRUE(pressed->_switchable) << "armed again once the block left";
    EXPECT_TRUE(pressed->collidable);
    EXPECT_TRUE(pressed->switchState()) << "leaving is no press";
    EXPECT_EQ(pictureOf(*pressed).bitmapData, pictureOf(*pressed).frames.at("on"));
    level.press(KEY_S);
    level.settleAll();
    EXPECT_FALSE(pressed->switchState()) << "the second press turns it off";
    EXPECT_EQ(pictureOf(*pressed).bitmapData, pictureOf(*pressed).frames.at("off"));
}

// The button is two tiles wide and both blocks reach it in the same frame. A press flips the
// state, so counting both would turn it on and off again; finding it on shows that one was
// counted.
TEST(ButtonTest, TwoBodiesLandingTogetherPressOnce) {
    testing::WalledLevel level(4, 5);
    level.add("puffet.blocks.FourDir", 1, 1);
    level.add("puffet.blocks.FourDir", 2, 1);
    auto button = level.addAs<puzzles::Button>("puffet.puzzles.Button", 1, 3, 2, 1);
    level.start();
    level.settleAll();
    EXPECT_TRUE(button->switchState());
}

TEST(ButtonTest, TheEndOfTheLevelCancelsItsRecheck) {
    testing::WalledLevel level(3, 4);
    level.add("puffet.blocks.FourDir", 1, 1);
    auto button = level.addAs<puzzles::Button>("puffet.puzzles.ButtonUp", 1, 2);
    level.start();
    level.settleAll();
    // A handle other than zero means the recheck is running. Without this check the test could
    // pass on a button that had nothing to cancel.
    ASSERT_NE(button->switchInt, 0u);
    const size_t pending = level.runtime.timers.size();
    level.stage->end();
    // Tested as fewer rather than one fewer, so the end of the level may drop other timers as
    // well. The 60 steps after it give a surviving recheck time to arm the button again.
    EXPECT_LT(level.runtime.timers.size(), pending);
    level.steps(60);
    EXPECT_FALSE(button->_switchable);
}

} // namespace
} // namespace puffet
