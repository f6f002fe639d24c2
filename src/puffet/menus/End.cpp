/*
 * Builds the closing screen and reports the finished game while doing so. The time text and the
 * log entry are made once, in the constructor, from the timekeeper and the move counters; after
 * that only layout and the fade in remain. The interval calls update, which repaints the
 * background and aligns the parts, until the first click.
 */
#include "puffet/menus/End.h"

#include "platform/Runtime.h"
#include "puffet/Timekeeper.h"
#include "puffet/Tracking.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/SheetImage.h"

namespace puffet::menus {

namespace {

constexpr int64_t LAYOUT_MS = 100;
constexpr double FADE_DELAY = 0.5, FADE_SECONDS = 0.6;

} // namespace

End::End() : endPicture(sheetPicture("end")) {
    addChild(buttons);
    addChild(endPicture);
    auto restart = std::make_shared<PuffetMenuButton>("restart_demo");
    initAndAddTo(*restart, ButtonColour::PURPLE, *buttons, "start");
    addChild(tf_end);
    tf_end->setWidth(TEXT_WIDTH);
    // Without a core there is no time to show, so the text stays empty and nothing is logged.
    if (core) {
        Timekeeper& keeper = core->timekeeper();
        tf_end->text = keeper.getEndTimeText() +
                       "\n\nTell the booth staff if you've got a fast time\n\n"
                       "Fastest Time during Harlune wins a fantastic Quendle diorama trophy!";
        // Logged on construction, so building this screen counts as ending the game; create it
        // once for each finished run.
        core->log_endGame(true, "Completed All Puzzles", Timekeeper::clockTime(keeper.getGameSeconds()),
                          Tracking::movesThisGame, Tracking::turnsThisGame);
    }
    updateInt = platform::Runtime::current()->timers.setInterval(
        LAYOUT_MS, [this] { update(); }, &tasks);
}

void End::addBG() {
    // The stage size is needed for the fill, so nothing is painted until the screen is on the
    // stage. Later updates try again.
    if (!_onStage()) return;
    bg->graphics.clear();
    bg->graphics.beginFill(blue, 1);
    bg->graphics.drawRect(0, 0, stageWidth(), stageHeight());
    bg->graphics.endFill();
    // Goes to the bottom, as the buttons, picture and text were added in the constructor.
    addChildAt(bg, 0);
}

void End::initBG() {
    PuffetMenu::initBG();
    update();
}

void End::update() {
    addBG();
    align(*buttons, "C", "C", 256, 128);
    align(*endPicture, "C", "C", -198, 0);
    align(*tf_end, "C", "C", 256, -128);
}

void End::playIn(std::function<void()> done) {
    // Set at once, not by the tween, which waits 0.5 s; the screen would otherwise show in full
    // before fading. It is fully visible after 0.5 + 0.6 = 1.1 s.
    alpha = 0;
    selectClosestButtonToDpadCursor(); // the focus shows as the screen fades in
    // Needs the screen to be owned by a shared_ptr already, so playIn cannot be called from the
    // constructor.
    auto self = std::static_pointer_cast<End>(shared_from_this());
    platform::Runtime::current()->tweens.to(
        self, FADE_SECONDS, {platform::TweenProperty::number("alpha", alpha, 1)},
        {.delay = FADE_DELAY, .onComplete = std::move(done), .group = &tasks});
}

void End::_click(platform::MouseEvent& event) {
    platform::Runtime::current()->timers.clear(updateInt);
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (button && button->funcRef == "start" && core) core->showMenu("start");
}

} // namespace puffet::menus
