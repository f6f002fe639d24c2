#include "puffet/menus/About.h"

#include "platform/Runtime.h"
#include "puffet/base/BackgroundMode.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/SheetImage.h"

namespace puffet::menus {

namespace {

constexpr int64_t LAYOUT_MS = 100;

} // namespace

About::About() : creditsPicture(sheetPicture("credits_text")) {
    bgMode = BackgroundMode::LEFT;
    auto back = std::make_shared<PuffetMenuButton>("back");
    initAndAddTo(*back, ButtonColour::BLUE, *backContainer, "back");
    addChild(backContainer);
    addChild(creditsPicture);
    // Laid out first by the interval's first tick, which comes before the slide starts.
    updateInt = platform::Runtime::current()->timers.setInterval(
        LAYOUT_MS, [this] { update(); }, &tasks);
}

void About::update() {
    align(*backContainer, "C_ABS", "C_ABS", -448, -304);
    align(*creditsPicture, "C", "C", 256, 0);
}

void About::_click(platform::MouseEvent& event) {
    platform::Runtime::current()->timers.clear(updateInt);
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (!button || button->funcRef != "back") return;
    animDir = SlideDirection::RIGHT;
    if (core) core->showMenu("start");
}

} // namespace puffet::menus
