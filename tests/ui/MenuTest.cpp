/*
 * These tests drive a Menu from outside, by "keyPress" broadcasts and by pointer input injected
 * into a Runtime, then read back its cursor, its selected button and the clicks it logged. Most
 * tests hang containers on the menu and buttons in the containers, then call show() to put the
 * menu on the stage. Key broadcasts take effect at once, while pointer input and fades need the
 * runtime to step. Key listeners live in the global EventManager, so it is cleared after each
 * fixture test to keep an old menu from answering the next test's keys.
 */
#include "ui/Menu.h"

#include "platform/Runtime.h"
#include "ui/MenuButton.h"
#include "ui/MenuButtonContainer.h"
#include "zarn2D/events/EventManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <variant>

namespace {

using platform::Point;
using zarn::ui::Menu;
using zarn::ui::MenuButton;
using zarn::ui::MenuButtonContainer;

constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, SPACE = 32;

// A button that counts its look changes.
class CountingButton : public MenuButton {
public:
    using MenuButton::MenuButton;
    int overs = 0, outs = 0, downs = 0, ups = 0;
    void over() override { ++overs; }
    void out() override { ++outs; }
    void down() override { ++downs; }
    void up() override { ++ups; }
};

// Logs clicks by the button's funcRef and counts key releases. Neither override calls the base
// class, so a click here has no effect beyond the log.
class ClickMenu : public Menu {
public:
    std::vector<std::string> clicked;
    int keyReleases = 0;
    void _click(platform::MouseEvent& event) override {
        // The cast drops clicks whose target is not a MenuButton, so such a click leaves no entry.
        if (auto* button = dynamic_cast<MenuButton*>(event.target)) clicked.push_back(button->funcRef);
    }

protected:
    void releaseHeldKeys() override { ++keyReleases; }
};

class MenuTest : public testing::Test {
protected:
    void TearDown() override { zarn::EventManager::clear(); }

    // The name goes into funcRef, which is the text that later appears in clicked. The position is
    // relative to the container.
    std::shared_ptr<CountingButton> button(MenuButtonContainer& container, const std::string& name, double x,
                                           double y) {
        auto b = std::make_shared<CountingButton>("", x, y);
        b->funcRef = name;
        container.addChild(b);
        return b;
    }
    // Container and button offsets add up: a container at (100, 200) holding a button at (160, 0)
    // puts that button at (260, 200) on the stage, which is the point dpadCursor reports.
    std::shared_ptr<MenuButtonContainer> container(double x = 0, double y = 0) {
        auto c = std::make_shared<MenuButtonContainer>();
        c->x = x;
        c->y = y;
        menu->addChild(c);
        return c;
    }
    void show() { runtime.stage->addChild(menu); }
    // The broadcast names no sender and runs its listeners before it returns, so tests can check
    // the menu right after a press without stepping the runtime.
    static void press(int keyCode) {
        zarn::EventPayload key;
        key.keyCode = keyCode;
        zarn::EventManager::broadcast(nullptr, "keyPress", key);
    }
    // Null when nothing has been chosen yet, and also when the chosen button no longer exists,
    // since the menu does not own it through lastButton.
    std::shared_ptr<MenuButton> selected() const { return menu->lastButton.lock(); }

    platform::Runtime runtime;
    // Declared after runtime, so the menu is built while a Runtime exists and the fixture lets go
    // of it first.
    std::shared_ptr<ClickMenu> menu = std::make_shared<ClickMenu>();
};

TEST_F(MenuTest, ArrowsMoveTheCursorToTheNearestButtonThatWay) {
    auto row = container(100, 200);
    // On the stage the three buttons stand at (100, 200), (260, 200) and (100, 320), so each arrow
    // below has one clear answer.
    auto left = button(*row, "left", 0, 0);
    auto right = button(*row, "right", 160, 0);
    auto below = button(*row, "below", 0, 120);
    show();

    press(RIGHT); // first press: the button nearest the top-left corner, then onwards to the right
    EXPECT_EQ(selected(), right);
    EXPECT_EQ(menu->dpadCursor, (Point{260, 200}));
    press(LEFT);
    EXPECT_EQ(selected(), left);
    press(DOWN);
    EXPECT_EQ(selected(), below);
    EXPECT_EQ(menu->dpadCursor, (Point{100, 320}));
    press(UP);
    EXPECT_EQ(selected(), left);
    // Only a lower bound is checked, because several of the presses above can change the same
    // button's look.
    EXPECT_GT(left->overs, 0);
    EXPECT_GT(right->outs, 0); // every arrow resets the looks first
}

TEST_F(MenuTest, ArrowWithNothingThatWayComesBackToTheSameButton) {
    auto row = container();
    auto only = button(*row, "only", 300, 300);
    show();
    press(RIGHT);
    EXPECT_EQ(selected(), only);
    EXPECT_EQ(menu->dpadCursor, (Point{300, 300}));
}

TEST_F(MenuTest, WithoutCandidatesTheCursorRunsItsLimitAndNothingIsChosen) {
    auto direct = std::make_shared<CountingButton>("", 10, 10);
    menu->addChild(direct); // placed on the menu itself: the mouse reaches it, the cursor never does
    show();
    press(RIGHT);
    // The cursor starts at (0, 0) and RIGHT changes only x, so y stays 0 while x runs to 2000.
    EXPECT_EQ(menu->dpadCursor, (Point{2000, 0}));
    EXPECT_EQ(selected(), nullptr);
    press(SPACE);
    EXPECT_TRUE(menu->clicked.empty());
    EXPECT_EQ(direct->overs, 0);
}

TEST_F(MenuTest, HiddenButtonsAndHiddenContainersAreSkipped) {
    auto shown = container();
    auto hiddenGroup = container();
    hiddenGroup->visible = false;
    // This button is visible itself but its container is not, while the next one is hidden in a
    // visible container. Both are nearer the cursor than "far", so dropping either visibility
    // check would make the wrong button win.
    auto near = button(*hiddenGroup, "hiddenGroup", 0, 0);
    auto hidden = button(*shown, "hidden", 10, 0);
    hidden->visible = false;
    auto far = button(*shown, "far", 500, 500);
    show();
    press(SPACE);
    EXPECT_EQ(menu->clicked, std::vector<std::string>{"far"});
    EXPECT_EQ(near->overs + hidden->overs, 0);
}

TEST_F(MenuTest, SpaceSelectsAndClicksTheNearestButtonWithoutPressOrRelease) {
    auto row = container();
    auto a = button(*row, "a", 0, 0);
    button(*row, "b", 200, 0);
    show();
    press(SPACE);
    EXPECT_EQ(menu->clicked, std::vector<std::string>{"a"});
    // Exactly one look change: the key shows the button as hovered and clicks it, but does not
    // imitate a mouse press.
    EXPECT_EQ(a->overs, 1);
    EXPECT_EQ(a->downs + a->ups, 0);
}

TEST_F(MenuTest, KeysDoNothingWhileFadingHiddenOrCapturedButAlwaysReleaseHeldKeys) {
    auto row = container();
    auto a = button(*row, "a", 0, 0);
    show();
    menu->playIn();
    // One step leaves the fade unfinished, so alpha is still below 1 and the key must be ignored.
    runtime.step();
    press(SPACE);
    EXPECT_TRUE(menu->clicked.empty()) << "alpha " << menu->alpha;
    runtime.advance(1000);
    ASSERT_EQ(menu->alpha, 1);

    // The hidden press and the captured press share the one empty-log check further down, so a
    // click from either would fail there.
    menu->visible = false;
    press(SPACE);
    menu->visible = true;
    // The button's own call sets the flag on the menu that holds it, and the menu then leaves
    // Space alone until the button releases the cursor.
    a->captureDpadCursor();
    EXPECT_TRUE(menu->dpadCursorIsCaptured);
    press(SPACE);
    EXPECT_TRUE(menu->clicked.empty());
    a->releaseDpadCursor();
    press(SPACE);
    EXPECT_EQ(menu->clicked, std::vector<std::string>{"a"});
    // Four presses: fading, hidden, captured and the one that clicked. Held keys are released for
    // each, even where the menu otherwise ignores the key.
    EXPECT_EQ(menu->keyReleases, 4);
}

TEST_F(MenuTest, PointerRoutesToButtonsAndMovesTheCursor) {
    auto row = container(0, 100);
    auto a = std::make_shared<CountingButton>("", 40, 0);
    a->funcRef = "a";
    row->addChild(a);
    show();
    using Kind = platform::PointerInput::Kind;
    // The button's origin is at (40, 100) on the stage, so (50, 110) lies ten pixels inside it on
    // both axes.
    runtime.injectPointer({Kind::Move, 50, 110, 0});
    runtime.injectPointer({Kind::LeftDown, 50, 110, 0});
    runtime.injectPointer({Kind::LeftUp, 50, 110, 0});
    runtime.step();
    EXPECT_EQ(a->overs, 1);
    EXPECT_EQ(a->downs, 1);
    EXPECT_EQ(a->ups, 1);
    // The cursor snaps to the button's origin, not to the pointer's (50, 110), so a following
    // arrow key starts from the button.
    EXPECT_EQ(menu->dpadCursor, (Point{40, 100}));
    EXPECT_EQ(menu->clicked, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, TheFocusWearsAHaloThatFollowsKeysAndPointerAlike) {
    auto row = container(0, 100);
    auto a = button(*row, "a", 0, 0);
    auto b = button(*row, "b", 200, 0);
    show();
    // Counts glow filters instead of testing for one, so that a halo added twice shows up as 2.
    auto halo = [](const MenuButton& button) {
        return std::count_if(button.filters.begin(), button.filters.end(), [](const platform::Filter& f) {
            return std::holds_alternative<platform::GlowFilter>(f);
        });
    };
    // The cursor is still at (0, 0), so "a" at (0, 100) is nearer than "b" at (200, 100).
    menu->selectClosestButtonToDpadCursor();
    EXPECT_EQ(menu->focusedButton(), a);
    EXPECT_EQ(halo(*a), 1);
    press(RIGHT);
    EXPECT_EQ(menu->focusedButton(), b);
    EXPECT_EQ(halo(*a), 0);
    EXPECT_EQ(halo(*b), 1);
    // Earlier arrow handling may already have raised this count, so only the growth after the
    // pointer move says anything.
    const int outsBefore = b->outs;
    runtime.injectPointer({platform::PointerInput::Kind::Move, 5, 105, 0}); // the pointer takes it back
    runtime.step();
    EXPECT_EQ(menu->focusedButton(), a);
    EXPECT_EQ(halo(*a), 1);
    EXPECT_EQ(halo(*b), 0);
    EXPECT_GT(b->outs, outsBefore); // the button left behind shows its own look again
    menu->focus(a);
    EXPECT_EQ(halo(*a), 1) << "focusing twice wears one halo";
}

TEST_F(MenuTest, ClearEmptiesTheMenuAndStopsListening) {
    auto row = container();
    auto a = button(*row, "a", 0, 0);
    a->bitmapObj = std::make_shared<platform::BitmapData>(48, 48);
    // A second owner keeps the bitmap object alive after the button is gone. The null pixels below
    // therefore prove that clear() disposed of the picture, not merely that a reference was
    // dropped.
    auto look = a->bitmapObj;
    show();
    // The fade has been started but not stepped when clear() runs, so the check on tasks covers a
    // menu cleared in the middle of its fade.
    menu->playIn();
    menu->clear();
    EXPECT_EQ(menu->numChildren(), 0);
    EXPECT_EQ(row->numChildren(), 0);
    EXPECT_EQ(look->pixels(), nullptr);
    EXPECT_TRUE(menu->tasks.empty());
    press(SPACE);
    EXPECT_TRUE(menu->clicked.empty());
    // This is the stronger proof that listening stopped: an emptied menu could not log a click
    // anyway, but a live listener would still have released held keys.
    EXPECT_EQ(menu->keyReleases, 0);
}

TEST_F(MenuTest, AlignPlacesByAnchorCodesOnStage) {
    auto box = std::make_shared<platform::Sprite>();
    // The drawn rectangle gives the box its 100 x 50 size, which the right, bottom and centre
    // placements subtract.
    box->graphics.beginFill(0xFFFFFF);
    box->graphics.drawRect(0, 0, 100, 50);
    box->graphics.endFill();
    menu->addChild(box);
    menu->align(*box, "R", "B");
    EXPECT_EQ(box->x, 0) << "off stage nothing moves";
    show();
    menu->align(*box, "R", "B", -10, 0);
    EXPECT_EQ(box->x, 1280 - 100 - 10);
    EXPECT_EQ(box->y, 720 - 50);
    // "C" centres the box itself, (1280 - 100) / 2 = 590, while "C_ABS" puts its origin on the
    // middle line, 720 / 2 = 360, without taking off half its height.
    menu->align(*box, "C", "C_ABS");
    EXPECT_EQ(box->x, 590);
    EXPECT_EQ(box->y, 360);
    menu->align(*box, "", "T", 5, 7);
    EXPECT_EQ(box->x, 590);
    EXPECT_EQ(box->y, 7);
}

TEST(MenuButtonTest, NamedPictureNeedsTheSheetButTheCursorStillReachesTheButton) {
    platform::Runtime runtime;
    // The sheet is static and shared by all buttons, so it is dropped before the named button is
    // built. That button then has no sprite, yet keyboard selection still finds it.
    MenuButton::spriteSheet.reset();
    auto menu = std::make_shared<ClickMenu>();
    auto row = std::make_shared<MenuButtonContainer>();
    auto named = std::make_shared<MenuButton>("play");
    named->funcRef = "play";
    EXPECT_EQ(named->sprite, nullptr);
    row->addChild(named);
    menu->addChild(row);
    runtime.stage->addChild(menu);
    zarn::EventPayload space;
    space.keyCode = SPACE;
    zarn::EventManager::broadcast(nullptr, "keyPress", space);
    EXPECT_EQ(menu->clicked, std::vector<std::string>{"play"});
    // There is no fixture here to clear the listeners, so the test does it itself.
    zarn::EventManager::clear();
}

TEST(MenuButtonTest, MenuGridIsAFreshStagePoint) {
    auto parent = std::make_shared<platform::Sprite>();
    parent->x = 30;
    auto button = std::make_shared<MenuButton>("", 5, 6);
    parent->addChild(button);
    Point grid = button->menuGrid();
    // The parent's 30 plus the button's own 5 gives 35. Overwriting the returned point does not
    // alter what the next call gives.
    EXPECT_EQ(grid, (Point{35, 6}));
    grid.x = 999;
    EXPECT_EQ(button->menuGrid(), (Point{35, 6}));
    EXPECT_EQ(button->sprite->width(), 32);
}

TEST(MenuButtonTest, FuncDataRecordsAColourOnlyWithTypeNameAndColour) {
    std::vector<std::pair<std::string, uint32_t>> recorded;
    // The hook is static and captures a local by reference, so it must be unset before this test
    // returns or a later setFuncData would write into a dead vector.
    MenuButton::recordColour = [&](const std::string& name, uint32_t colour) {
        recorded.emplace_back(name, colour);
    };
    MenuButton button;
    button.setFuncData(
        {{"label", std::string("Wall")}, {"data2", std::string("puffet.blocks.Wall")}, {"data3", 0.0}});
    // A data3 of zero counts as no colour, so nothing is recorded although the type name is
    // present. The data itself is still stored.
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(std::get<std::string>(button.funcData().at("label")), "Wall");
    // The colour arrives as a double and is recorded as an integer. No label is given here, so a
    // label is not needed for recording.
    button.setFuncData({{"data2", std::string("puffet.blocks.Wall")}, {"data3", double(0x336699)}});
    EXPECT_EQ(recorded, (std::vector<std::pair<std::string, uint32_t>>{{"puffet.blocks.Wall", 0x336699}}));
    MenuButton::recordColour = nullptr;
}

} // namespace
