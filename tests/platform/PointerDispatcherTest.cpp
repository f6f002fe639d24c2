/*
 * Checks how pointer input finds its target in a tree of display objects and becomes bubbling
 * mouse events, clicks, drags and focus changes. A test arranges the small tree built by the
 * fixture, sends raw inputs through one PointerDispatcher, and compares the listeners' log or the
 * nodes' state. The dispatcher remembers earlier inputs, so the order and the times of the inputs
 * sent decide the result.
 */
#include "platform/PointerDispatcher.h"

#include "platform/Bitmap.h"
#include "platform/KeyboardFocus.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using Kind = PointerInput::Kind;

namespace {

std::shared_ptr<Sprite> sprite(const std::string& name, double x = 0, double y = 0) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->x = x;
    s->y = y;
    return s;
}

// The bitmap's size is its hit area. A bitmap is never the target itself: the hit goes to the
// sprite that holds it.
std::shared_ptr<Bitmap> picture(const std::string& name, int w, int h) {
    auto b = std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h));
    b->name = name;
    return b;
}

// A stage with a button (a sprite holding a 40 x 20 picture) at (100, 100) inside a panel.
class Pointer : public ::testing::Test {
public:
    void SetUp() override { reset(); }
    // Builds a new tree, so a table of cases can start each one unchanged. The dispatcher and the
    // log aren't reset.
    void reset() {
        stage = Sprite::createStage();
        stage->name = "stage";
        panel = sprite("panel");
        button = sprite("button", 100, 100);
        button->addChild(picture("art", 40, 20));
        panel->addChild(button);
        stage->addChild(panel);
    }

    // Asks for the hit alone, without sending an event. Empty space gives null here, though a move
    // over it is still sent to the stage.
    std::string targetAt(double x, double y) {
        DisplayObject* target = PointerDispatcher::hitTarget(*stage, {x, y});
        return target ? target->name : "none";
    }

    void send(Kind kind, double x, double y, int64_t time = 0) { pointer.handle(*stage, {kind, x, y, time}); }
    // Press and release share one time, so the gap between two clicks is the difference of their
    // times.
    void click(double x, double y, int64_t time = 0) {
        send(Kind::LeftDown, x, y, time);
        send(Kind::LeftUp, x, y, time);
    }

    // Records "type@currentTarget" for every event of the given types on the node.
    void record(DisplayObject& node, std::initializer_list<const char*> types) {
        // The name logged is that of the node now handling the event, so one bubbling event leaves
        // an entry for each recorded node it reaches.
        for (const char* type : types)
            node.addEventListener(
                type, [this](MouseEvent& e) { log += e.type + "@" + e.currentTarget->name + " "; });
    }

    std::shared_ptr<Sprite> stage;
    std::shared_ptr<Sprite> panel, button;
    PointerDispatcher pointer;
    std::string log;
};

} // namespace

TEST_F(Pointer, HitTargetsFollowTheTreeRules) {
    struct Case {
        const char* what;
        std::function<void(Pointer&)> setUp;
        Point point;
        const char* target;
    };
    const std::vector<Case> cases = {
        {"a picture gives the hit to its sprite", [](Pointer&) {}, {110, 110}, "button"},
        {"outside everything", [](Pointer&) {}, {10, 10}, "none"},
        {"right and bottom edges are outside", [](Pointer&) {}, {140, 120}, "none"},
        {"a turned and scaled button",
         [](Pointer& t) {
             // Scaling comes before the turn, so local (x, y) lands at (100 - y, 100 + 2x). The
             // point (90, 170) is then local (35, 10), inside the 40 x 20 picture.
             t.button->rotation = 90;
             t.button->scaleX = 2;
         },
         {90, 170},
         "button"},
        {"outside the turned button",
         [](Pointer& t) {
             // With the same turn, (110, 110) is local (5, -10), above the picture, though the
             // unturned button would cover it.
             t.button->rotation = 90;
             t.button->scaleX = 2;
         },
         {110, 110},
         "none"},
        {"invisible nodes are skipped", [](Pointer& t) { t.button->visible = false; }, {110, 110}, "none"},
        {"a disabled button lets the press through",
         [](Pointer& t) { t.button->mouseEnabled = false; },
         {110, 110},
         "none"},
        {"to what lies beneath it",
         [](Pointer& t) {
             // The press passes the disabled button and needs something beneath it. An empty panel
             // has no area of its own, so a filled rectangle gives it one.
             t.button->mouseEnabled = false;
             t.panel->graphics.beginFill(0);
             t.panel->graphics.drawRect(0, 0, 300, 300);
         },
         {110, 110},
         "panel"},
        {"mouseChildren off makes the panel the target",
         [](Pointer& t) { t.panel->mouseChildren = false; },
         {110, 110},
         "panel"},
        {"a topmost shape blocks the button beneath",
         [](Pointer& t) {
             // A shape takes the hit but can't be the target, so the hit goes to the sprite
             // holding it, here the stage. It doesn't fall through to the button.
             auto cover = std::make_shared<Shape>();
             cover->graphics.beginFill(0);
             cover->graphics.drawRect(0, 0, 200, 200);
             t.stage->addChild(cover);
         },
         {110, 110},
         "stage"},
        {"a disabled text field on top lets the press through",
         [](Pointer& t) {
             auto label = std::make_shared<TextField>();
             label->name = "label";
             label->mouseEnabled = false;
             t.stage->addChild(label);
             label->x = 100;
             label->y = 100;
         },
         {110, 110},
         "button"},
        {"an enabled text field on top takes it",
         [](Pointer& t) {
             auto label = std::make_shared<TextField>();
             label->name = "label";
             t.stage->addChild(label);
             label->x = 100;
             label->y = 100;
         },
         {110, 110},
         "label"},
        {"a scroll rectangle hides what lies outside it",
         [](Pointer& t) {
             // The point (115, 105) is local (15, 5), beyond the 10-pixel width, though the
             // picture still reaches there.
             t.button->scrollRect = Rectangle{0, 0, 10, 10};
         },
         {115, 105},
         "none"},
        {"inside the scroll rectangle",
         [](Pointer& t) {
             t.button->scrollRect = Rectangle{0, 0, 10, 10};
         },
         {105, 105},
         "button"},
    };
    for (const Case& c : cases) {
        // The cases change the tree, so each needs a fresh one.
        reset();
        c.setUp(*this);
        EXPECT_EQ(targetAt(c.point.x, c.point.y), c.target) << c.what;
    }
}

TEST_F(Pointer, EventsBubbleUntilStopped) {
    record(*button, {"mouseDown"});
    record(*panel, {"mouseDown"});
    record(*stage, {"mouseDown"});
    send(Kind::LeftDown, 110, 110);
    EXPECT_EQ(log, "mouseDown@button mouseDown@panel mouseDown@stage ");

    log.clear();
    // Stopping at the panel keeps the event from the stage, while the panel's earlier listener
    // still records it.
    panel->addEventListener("mouseDown", [](MouseEvent& e) { e.stopPropagation(); });
    send(Kind::LeftDown, 110, 110);
    EXPECT_EQ(log, "mouseDown@button mouseDown@panel ");
}

TEST_F(Pointer, EventsCarryStageAndLocalPoints) {
    button->scaleX = 2;
    double localX = -1, stageX = -1;
    DisplayObject* target = nullptr;
    panel->addEventListener("mouseDown", [&](MouseEvent& e) {
        localX = e.localX;
        stageX = e.stageX;
        target = e.target;
    });
    // Only the panel's own offset counts for its listener: 130 - 10 gives 120. The button's
    // doubled scale would matter only for a point local to the button.
    panel->x = 10;
    send(Kind::LeftDown, 130, 110);
    EXPECT_EQ(target, button.get());
    EXPECT_DOUBLE_EQ(stageX, 130);
    EXPECT_DOUBLE_EQ(localX, 120); // local to the panel, the listener's node
}

TEST_F(Pointer, ClicksDoubleClicksAndRightClicks) {
    record(*button, {"click", "doubleClick", "rightClick", "mouseUp"});
    click(110, 110, 0);
    // A gap of exactly 500 still makes a double click.
    click(110, 110, 500);
    EXPECT_EQ(log, "mouseUp@button click@button mouseUp@button click@button doubleClick@button ");

    log.clear();
    // This is again 500 after the last click but gives no double click, because that click already
    // completed a pair. It begins a new pair, and 501 is then too long.
    click(110, 110, 1000);
    click(110, 110, 1501); // too late for a double click
    EXPECT_EQ(log, "mouseUp@button click@button mouseUp@button click@button ");

    log.clear();
    send(Kind::LeftDown, 110, 110);
    send(Kind::LeftUp, 10, 10); // released elsewhere: no click
    send(Kind::RightDown, 110, 110);
    send(Kind::RightUp, 110, 110);
    EXPECT_EQ(log, "rightClick@button ");
}

TEST_F(Pointer, OverAndOutFollowTheTarget) {
    record(*button, {"mouseOver", "mouseOut"});
    record(*stage, {"mouseOver", "mouseOut"});
    // The first move makes the stage the current target. Its events are cleared so that the log
    // below holds only the change to the button.
    send(Kind::Move, 10, 10);
    log.clear();
    send(Kind::Move, 110, 110);
    // The old target hears mouseOut before the new one hears mouseOver. Both events bubble, so the
    // stage also hears the button's mouseOver.
    EXPECT_EQ(log, "mouseOut@stage mouseOver@button mouseOver@stage ");
    log.clear();
    send(Kind::Move, 115, 112); // same target: nothing
    EXPECT_EQ(log, "");
    send(Kind::Move, 10, 10);
    EXPECT_EQ(log, "mouseOut@button mouseOut@stage mouseOver@stage ");
}

TEST_F(Pointer, TheHandCursorShowsOverButtons) {
    button->buttonMode = true;
    send(Kind::Move, 110, 110);
    EXPECT_TRUE(pointer.handCursor());
    send(Kind::Move, 10, 10);
    EXPECT_FALSE(pointer.handCursor());
}

TEST_F(Pointer, CodeDispatchedEventsBubbleToo) {
    record(*panel, {"mouseOver", "click"});
    // These events skip the dispatcher and its hit test. The button has no listener, yet it
    // becomes the target and the panel hears both by bubbling.
    MouseEvent over{"mouseOver"};
    button->dispatchEvent(over);
    MouseEvent clicked{"click"};
    button->dispatchEvent(clicked);
    EXPECT_EQ(log, "mouseOver@panel click@panel ");
    EXPECT_EQ(clicked.target, button.get());
}

TEST_F(Pointer, ListenersMayRemoveThemselves) {
    int calls = 0;
    int id = 0;
    // The listener captures id by reference because the number is known only once addEventListener
    // returns. It then removes itself while its event is being dispatched, which must not disturb
    // that dispatch.
    id = button->addEventListener("click", [&](MouseEvent&) {
        ++calls;
        button->removeEventListener(id);
    });
    click(110, 110);
    click(110, 110, 2000);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(button->hasEventListener("click"));
}

TEST_F(Pointer, DragStaysInsideItsBounds) {
    auto knob = sprite("knob", 50, 0);
    knob->addChild(picture("knobArt", 10, 10));
    button->addChild(knob); // the button is at (100, 100)
    send(Kind::LeftDown, 155, 105);
    // The knob's left edge is at stage 150 and the press at 155, which gives the grab offset of 5.
    // The bounds are in the button's coordinates, and their zero height fixes y at 0.
    knob->startDrag(Rectangle{0, 0, 192, 0});
    EXPECT_EQ(pointer.dragged(), knob.get());
    // 185 less the button's 100 and the offset of 5 gives 80. Further moves would give 795 and
    // -105, which are held to 192 and 0.
    send(Kind::Move, 185, 140);
    EXPECT_DOUBLE_EQ(knob->x, 80); // keeps the 5-pixel grab offset
    EXPECT_DOUBLE_EQ(knob->y, 0);
    send(Kind::Move, 900, 105);
    EXPECT_DOUBLE_EQ(knob->x, 192);
    send(Kind::Move, 0, 105);
    EXPECT_DOUBLE_EQ(knob->x, 0);
    knob->stopDrag();
    send(Kind::Move, 185, 105);
    EXPECT_DOUBLE_EQ(knob->x, 0);
    EXPECT_EQ(pointer.dragged(), nullptr);
}

TEST_F(Pointer, PressesMoveTheKeyboardFocus) {
    auto field = std::make_shared<TextField>();
    field->name = "field";
    field->type = TextFieldType::Input;
    field->x = 300;
    stage->addChild(field);
    send(Kind::LeftDown, 310, 10);
    EXPECT_TRUE(field->hasFocus());
    send(Kind::LeftUp, 310, 10);
    // Pressing something other than the field takes the focus from it.
    send(Kind::LeftDown, 110, 110);
    EXPECT_FALSE(field->hasFocus());
    KeyboardFocus::set(stage);
    send(Kind::LeftDown, 110, 110); // a non-text focus stays
    EXPECT_TRUE(KeyboardFocus::has(*stage));
    // The focus is held outside the fixture, so it's cleared lest it carry over to the next test.
    KeyboardFocus::clear();
}

TEST_F(Pointer, NodesKnowWhereThePointerIsAndWhatTheyCover) {
    button->rotation = 90;
    button->scaleY = 0.5;
    // Half the height, then a quarter turn, puts local (x, y) at (100 - y / 2, 100 + x), so (95,
    // 120) is local (20, 10). At 105 the local y would be -10, outside the picture.
    send(Kind::Move, 95, 120);
    const Point local = button->mousePosition();
    EXPECT_NEAR(local.x, 20, 1e-9);
    EXPECT_NEAR(local.y, 10, 1e-9);
    EXPECT_TRUE(button->hitTestPoint({95, 120}));
    EXPECT_FALSE(button->hitTestPoint({105, 120}));
    // An invisible node covers nothing, even at a point that it covered just before.
    button->visible = false;
    EXPECT_FALSE(button->hitTestPoint({95, 120}));
}
