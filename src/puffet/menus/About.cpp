/*
 * Shows the credits picture beside a column of link buttons. SOCIAL_BUTTONS drives both ends: the
 * constructor makes a button from each entry, and _click finds the entry again by funcRef and runs
 * its action. A timer repeats the layout until the first click.
 */
#include "puffet/menus/About.h"

#include "platform/Runtime.h"
#include "puffet/Social.h"
#include "puffet/base/BackgroundMode.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/SheetImage.h"

namespace puffet::menus {

namespace {

constexpr int64_t LAYOUT_MS = 100;
// The column stands under the back button, centred on it, one button under the other.
constexpr int BACK_X = -448, BACK_Y = -304, COLUMN_TOP_Y = -96, ROW_STEP = 96;

struct SocialButton {
    const char* funcRef;
    const char* label;
    void (*action)();
};
// To add a button, add an entry with its own funcRef. "back" is taken by the back button, which
// _click handles apart from the table.
const SocialButton SOCIAL_BUTTONS[] = {
    {"socialButton1", "share_eggs", [] { Social::tweet(Social::getTweetText()); }},
    {"socialButton4", "rate_google_play", &Social::rate_android},
    {"socialButton5", "rate_app_store", &Social::rate_ios},
};

} // namespace

About::About() : creditsPicture(sheetPicture("credits_text")) {
    bgMode = BackgroundMode::LEFT;
    auto back = std::make_shared<PuffetMenuButton>("back");
    initAndAddTo(*back, ButtonColour::BLUE, *backContainer, "back");
    for (const SocialButton& social : SOCIAL_BUTTONS) {
        auto button = std::make_shared<PuffetMenuButton>(social.label, 0, 0, true, SOCIAL_BUTTON_WIDTH);
        initAndAddTo(*button, ButtonColour::BLUE, *socialButtons, social.funcRef);
        // The button is already in the container when counted, so the first gets 96 * 0 = 0 and
        // the next ones 96 and 192.
        button->y = double(ROW_STEP) * (socialButtons->numChildren() - 1);
    }
    addChild(backContainer);
    addChild(socialButtons);
    addChild(creditsPicture);
    // Laid out first by the interval's first tick, which comes before the slide starts.
    updateInt = platform::Runtime::current()->timers.setInterval(
        LAYOUT_MS, [this] { update(); }, &tasks);
}

void About::update() {
    align(*backContainer, "C_ABS", "C_ABS", BACK_X, BACK_Y);
    // Centres the column on the back button. If that is 64 wide, the shift is (64 - 320) / 2 =
    // -128 and the column starts at -576.
    align(*socialButtons, "C_ABS", "C_ABS", BACK_X + int(backContainer->width() - SOCIAL_BUTTON_WIDTH) / 2,
          COLUMN_TOP_Y);
    align(*creditsPicture, "C", "C", 256, 0);
}

void About::_click(platform::MouseEvent& event) {
    // A click anywhere on the screen ends the repeated layout, not just one that leaves it.
    platform::Runtime::current()->timers.clear(updateInt);
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (!button) return;
    for (const SocialButton& social : SOCIAL_BUTTONS)
        if (button->funcRef == social.funcRef) social.action();
    if (button->funcRef != "back") return;
    animDir = SlideDirection::RIGHT;
    if (core) core->showMenu("start");
}

} // namespace puffet::menus
