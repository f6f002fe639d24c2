/*
 * Puts menu screens on a simulated 1280 by 720 stage, presses keys and moves the clock on to check
 * layout, slides, button selection and clearing. TwoButtonScreen supplies two real buttons and
 * keeps the names of the clicked ones, so a key press can be followed through to its click. Slides
 * take their direction from the static PuffetMenu::animDir, so a case that depends on one sets it
 * before the screen goes on the stage. Slides and timers move on with runtime.advance(), which
 * lets a check read the state at a chosen moment.
 */
#include "puffet/base/PuffetMenu.h"

#include "../menus/FrontEndFixture.h"
#include "platform/Renderer.h"
#include "puffet/base/BackgroundMode.h"
#include "puffet/base/PuffetMenuButton.h"
#include "ui/MenuButtonContainer.h"

namespace {

using puffet::PuffetMenu;
using puffet::PuffetMenuButton;
namespace SlideDirection = puffet::SlideDirection;

constexpr int KEY_D = 68, SPACE = 32, RIGHT = 39;

// A screen with two buttons in a row, recording its clicks.
class TwoButtonScreen : public PuffetMenu {
public:
    TwoButtonScreen() {
        for (int i = 0; i < 2; ++i) {
            buttons[i] = std::make_shared<PuffetMenuButton>("back", i * 100.0, 0);
            initAndAddTo(*buttons[i], "blue", *row, "b" + std::to_string(i));
        }
        row->x = 200;
        row->y = 100;
        addChild(row);
    }
    // An event's target need not be a button, so the cast drops clicks that landed on anything
    // else.
    void _click(platform::MouseEvent& event) override {
        if (auto* b = dynamic_cast<zarn::ui::MenuButton*>(event.target)) clicked.push_back(b->funcRef);
    }
    // Member initialisers run before the constructor's body, so the row already exists when the
    // constructor fills it.
    std::shared_ptr<zarn::ui::MenuButtonContainer> row = std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<PuffetMenuButton> buttons[2];
    std::vector<std::string> clicked;
};

using PuffetMenuTest = FrontEndTest;

// One pixel of the background picture tells which look the button is showing, once compared with
// colourOf() for that look.
uint32_t shownPixel(const PuffetMenuButton& button) {
    return button.buttonBG->bitmapData()->getPixel32(32, 32);
}

TEST_F(PuffetMenuTest, NoBorderVisibleAreaFollowsTheScreenShape) {
    struct Case {
        double aspect;
        platform::Rectangle expected;
    };
    // The area is the largest of the given shape, centred in 1280 by 720. At 4:3 the full height
    // gives 720 * 4 / 3 = 960 across and (1280 - 960) / 2 = 160 at each side; at 2:1 the full
    // width gives 640 down and 40 above and below.
    for (const Case& c : {Case{4.0 / 3, {160, 0, 960, 720}}, Case{2, {0, 40, 1280, 640}},
                          Case{16.0 / 9, {0, 0, 1280, 720}}}) {
        const platform::Rectangle r = PuffetMenu::noBorderVisibleArea(c.aspect);
        EXPECT_DOUBLE_EQ(r.x, c.expected.x);
        EXPECT_DOUBLE_EQ(r.y, c.expected.y);
        EXPECT_DOUBLE_EQ(r.width, c.expected.width);
        EXPECT_DOUBLE_EQ(r.height, c.expected.height);
    }
}

TEST_F(PuffetMenuTest, OutsideNoBorderAlignMeasuresAgainstTheWholeStage) {
    auto screen = std::make_shared<TwoButtonScreen>();
    auto box = std::make_shared<platform::Sprite>();
    box->graphics.beginFill(0);
    box->graphics.drawRect(0, 0, 64, 64);
    box->graphics.endFill();
    screen->addChild(box);
    runtime.stage->addChild(screen);
    // R and B bring the box's far edges to the stage's and then add the offsets, which gives 1152
    // and 648.
    screen->align(*box, "R", "B", -64, -8);
    EXPECT_EQ(box->x, 1280 - 64 - 64);
    EXPECT_EQ(box->y, 720 - 64 - 8);
    // C_ABS places the left edge at the middle plus the offset, 640 + 10, without taking off half
    // the box's width.
    screen->align(*box, "C_ABS", "", 10);
    EXPECT_EQ(box->x, 650);
    EXPECT_EQ(box->y, 720 - 64 - 8) << "no vertical code leaves y";
}

TEST_F(PuffetMenuTest, RightPanelAndItsDividersFollowTheStageWidth) {
    platform::Runtime narrow(platform::RuntimeOptions{.width = 1024, .height = 768});
    auto screen = std::make_shared<TwoButtonScreen>();
    screen->bgMode = puffet::BackgroundMode::RIGHT;
    narrow.stage->addChild(screen);
    auto image = platform::renderToBitmap(*screen->bg, 1024, 768, 0);
    EXPECT_EQ(image->getPixel32(100, 10) & 0xFFFFFF, PuffetMenu::blue);
    // The panels meet at half the stage's width, 1024 / 2 = 512, where one black column lies
    // between two highlight columns. The mask drops the alpha byte before comparing.
    EXPECT_EQ(image->getPixel32(511, 10) & 0xFFFFFF, PuffetMenu::blueHighlight);
    EXPECT_EQ(image->getPixel32(512, 10) & 0xFFFFFF, PuffetMenu::black);
    EXPECT_EQ(image->getPixel32(513, 10) & 0xFFFFFF, PuffetMenu::purpleHighlight);
    EXPECT_EQ(image->getPixel32(900, 700) & 0xFFFFFF, PuffetMenu::purple);
    EXPECT_EQ(screen->getChildIndex(*screen->bg), 0);
}

TEST_F(PuffetMenuTest, EnteringScreenSlidesInTakesKeysAtOnceAndSelectsTheNearestButton) {
    PuffetMenu::animDir = SlideDirection::RIGHT;
    auto screen = std::make_shared<TwoButtonScreen>();
    show(screen);
    EXPECT_EQ(screen->alpha, 1);
    EXPECT_EQ(screen->x, 1280);
    runtime.advance(800);
    EXPECT_EQ(screen->x, 0);
    EXPECT_EQ(screen->lastButton.lock(), screen->buttons[0]);
    EXPECT_EQ(shownPixel(*screen->buttons[0]), colourOf("btn_blue_over"));
    EXPECT_EQ(shownPixel(*screen->buttons[1]), colourOf("btn_blue_norm"));
    // RIGHT moves the selection from b0 to b1 before SPACE clicks it; an unmoved selection would
    // record b0.
    press(RIGHT);
    press(SPACE);
    EXPECT_EQ(screen->clicked, std::vector<std::string>{"b1"});
}

TEST_F(PuffetMenuTest, DIsBackOnlyWhenTheScreenIsShownWholeAndFree) {
    auto screen = std::make_shared<TwoButtonScreen>();
    show(screen);
    // Each obstacle is lifted before the next is set, so every one of the three has to block the
    // key by itself.
    screen->alpha = 0.5;
    press(KEY_D);
    screen->alpha = 1;
    screen->dpadCursorIsCaptured = true;
    press(KEY_D);
    screen->dpadCursorIsCaptured = false;
    screen->visible = false;
    press(KEY_D);
    EXPECT_TRUE(host.calls.empty());
    screen->visible = true;
    press(KEY_D);
    EXPECT_EQ(host.calls, std::vector<std::string>{"escapeKey"});
}

TEST_F(PuffetMenuTest, LeavingScreenFadesItsButtonsClearsAfterItsSlideAndCallsBackAfterASecond) {
    PuffetMenu::animDir = SlideDirection::DOWN;
    auto screen = std::make_shared<TwoButtonScreen>();
    runtime.stage->addChild(screen);
    // Held here so that the picture can still be examined after the screen has dropped its
    // children.
    auto look = screen->buttons[0]->bitmapObj;
    bool done = false;
    screen->playOut([&] { done = true; });
    runtime.advance(400);
    EXPECT_EQ(screen->row->alpha, 0);
    EXPECT_EQ(screen->bg->alpha, 1) << "shapes do not fade";
    // This makes 820 ms in all: the slide is over and the screen cleared, but the callback is
    // still to come.
    runtime.advance(420);
    EXPECT_EQ(screen->y, -720);
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_EQ(look->pixels(), nullptr);
    EXPECT_FALSE(done);
    runtime.advance(300);
    EXPECT_TRUE(done);
    screen->clear(); // the core clears a replaced screen again
}

TEST_F(PuffetMenuTest, AnyOtherDirectionNeitherSlidesNorClears) {
    PuffetMenu::animDir = 0;
    auto screen = std::make_shared<TwoButtonScreen>();
    show(screen);
    screen->playOut();
    runtime.advance(1200);
    EXPECT_EQ(screen->x, 0);
    EXPECT_EQ(screen->y, 0);
    EXPECT_GT(screen->numChildren(), 0);
    EXPECT_EQ(screen->lastButton.lock(), screen->buttons[0]) << "selected after 1.1 s";
}

TEST_F(PuffetMenuTest, ClearStopsEveryTimerAndTweenOfTheScreen) {
    auto screen = std::make_shared<TwoButtonScreen>();
    show(screen);
    screen->clear();
    EXPECT_TRUE(screen->tasks.empty());
    // Long enough for a running slide to have brought y back to 0.
    runtime.advance(1200);
    EXPECT_EQ(screen->y, -720) << "the slide stopped where it stood";
}

} // namespace
