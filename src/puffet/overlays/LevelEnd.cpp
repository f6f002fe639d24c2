#include "puffet/overlays/LevelEnd.h"

#include "platform/Runtime.h"
#include "puffet/PuffetCore.h"
#include "puffet/Tracking.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/SheetImage.h"

#include <cmath>

namespace puffet::overlays {

namespace {

constexpr double FADE_SECONDS = 0.6;
constexpr double DROP_SECONDS = 0.5, DROP_HEIGHT = 500;
constexpr double TEXT_BELOW_CENTRE = 48;
constexpr double BUTTON_GAP = 32;

platform::Runtime& runtime() {
    return *platform::Runtime::current();
}

} // namespace

std::string LevelEnd::statisticsText() {
    return "Time: " + Tracking::time + "\nMoves: " + std::to_string(Tracking::movesThisLevel) +
           "\nTwists: " + std::to_string(Tracking::turnsThisLevel) +
           "\nDeaths: " + std::to_string(Tracking::deathsThisLevel);
}

LevelEnd::LevelEnd() {
    auto card = sheetImage("level_end_bg_purple");
    endSprite =
        std::make_shared<platform::Bitmap>(card ? card : std::make_shared<platform::BitmapData>(1, 1), true);
    initAndAddTo(*nextButton, ButtonColour::BLUE, *buttons, "next");
    nextButton->over();
    _drawBackground();
    addChild(bg);
    addChild(endSprite);
    addChild(tf_stats);
    addChild(buttons);
    playoutInt = runtime().timers.setTimeout(
        PLAYOUT_MS, [this] { playOut(); }, &tasks);
    updateTextInt = runtime().timers.setInterval(
        UPDATE_TEXT_MS, [this] { updateText(); }, &tasks);
}

void LevelEnd::initBG() {
    PuffetMenu::initBG();
    _layout();
    focus(nextButton); // Space goes on at once, and the panel shows that it will
    animIn(*endSprite);
    animIn(*tf_stats);
}

// A clear sheet over the whole stage that keeps clicks off the level below.
void LevelEnd::_drawBackground() {
    bg->graphics.clear();
    bg->graphics.beginFill(0x000000, 0);
    bg->graphics.drawRect(0, 0, stageWidth(), stageHeight());
    bg->graphics.endFill();
}

void LevelEnd::stageResize() {
    _drawBackground();
    _layout();
    updateText();
}

void LevelEnd::_layout() {
    align(*endSprite, "C", "C");
    align(*buttons, "C", "C", 0, int(endSprite->height() / 2 + BUTTON_GAP + nextButton->height() / 2));
}

void LevelEnd::updateText() {
    endText = statisticsText();
    tf_stats->setWidth(endSprite->width());
    tf_stats->text = endText;
    align(*tf_stats, "C", "C", 0, int(TEXT_BELOW_CENTRE));
}

void LevelEnd::animIn(platform::DisplayObject& object, double delay) {
    const double restY = object.y;
    object.y = restY - DROP_HEIGHT;
    object.alpha = 0;
    auto self = shared_from_this();
    runtime().tweens.to(platform::TweenTarget(&object, self), DROP_SECONDS,
                        {platform::TweenProperty::number("y", object.y, restY),
                         platform::TweenProperty::number("alpha", object.alpha, 1)},
                        {.delay = delay,
                         .ease = platform::ease::cubicIn,
                         .overwrite = platform::Overwrite::None,
                         .group = &tasks});
}

void LevelEnd::_click(platform::MouseEvent& event) {
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (button && button->funcRef == "next") playOut();
}

void LevelEnd::playOut(std::function<void()>) {
    if (_leaving) return;
    _leaving = true;
    runtime().timers.clear(playoutInt);
    runtime().timers.clear(updateTextInt);
    auto self = shared_from_this();
    runtime().tweens.to(self, FADE_SECONDS, {platform::TweenProperty::number("alpha", alpha, 0)},
                        {.onComplete =
                             [] {
                                 PuffetCore* core = PuffetCore::instance;
                                 if (!core) return;
                                 const std::string returnTo = core->returnToScreen();
                                 if (returnTo == "editor" || returnTo == "browser")
                                     core->showMenu(returnTo);
                                 else
                                     core->showNextLevel();
                             },
                         .group = &tasks});
}

} // namespace puffet::overlays
