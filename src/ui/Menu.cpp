/*
 * Drives a screen of buttons from the pointer and the keyboard through one shared pair of values:
 * dpadCursor, a point on the stage, and lastButton, the focused button. Pointer events move the
 * cursor to the button they hit; arrow keys push it until another button is nearest, and then
 * select that one. Listeners are attached when the menu first reaches the stage and taken off by
 * clear() or the destructor. Fades run in the menu's task group, and keys are ignored until alpha
 * is exactly 1.
 */
#include "ui/Menu.h"

#include "platform/GlowFilter.h"
#include "platform/Runtime.h"
#include "ui/MenuButton.h"
#include "ui/MenuButtonContainer.h"
#include "ui/Slider.h"
#include "zarn2D/events/EventManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zarn::ui {

namespace {

constexpr const char* KEY_PRESS = "keyPress";
constexpr int KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40, KEY_SPACE = 32;
constexpr double CURSOR_STEP = 4; // px per cursor step
constexpr double FADE_SECONDS = 1;
// A white halo wide enough to read at the smallest window (a stage pixel there is 0.6 px).
const platform::GlowFilter FOCUS_HALO{.color = 0xFFFFFF, .alpha = 1, .blurX = 12, .blurY = 12, .strength = 3, .quality = 2};

// Frees the three state pictures and drops the pointers, so a second call finds nothing to
// dispose. The button's sprite is left as it is.
void disposeLooks(MenuButton& button) {
    for (auto* image : {&button.bitmapObj, &button.bitmapObj_over, &button.bitmapObj_down}) {
        if (*image) (*image)->dispose();
        image->reset();
    }
}

// Where an anchor code puts an object of `size` along one axis of an area from `start` over `span`;
// none for a code that names no anchor.
std::optional<double> anchored(const std::string& code, const char* first, const char* last, double start,
                               double span, double size, int offset) {
    if (code == first) return start + offset;
    // "C" centres the object's box: 100 wide in a span of 800 from 0 starts at 350. "C_ABS"
    // ignores the size and gives 400, which suits an object drawn around its own origin.
    if (code == "C") return start + (span - size) / 2 + offset;
    if (code == "C_ABS") return start + span / 2 + offset;
    if (code == last) return start + span - size + offset;
    return std::nullopt;
}

} // namespace

Menu::Menu() = default;

Menu::~Menu() {
    // The key listener is bound to this object, so it must not outlast it.
    _detachListeners();
}

// Throws instead of returning null, so callers can use the result unchecked.
platform::Runtime& Menu::_runtime() {
    platform::Runtime* runtime = platform::Runtime::current();
    if (!runtime) throw std::logic_error("menus need a running platform::Runtime");
    return *runtime;
}

bool Menu::_onStage() const {
    return const_cast<Menu*>(this)->stage() != nullptr;
}

void Menu::_addedToStage() {
    // The flag outlives removal from the stage and clear() alike, so adding the menu again does
    // not run initBG() a second time.
    if (_initialised) return;
    _initialised = true;
    initBG();
}

void Menu::initBG() {
    initListeners();
    addBG();
}

void Menu::initListeners() {
    // Pointer and key listeners are attached together, so a filled id list stands for both and
    // keeps a repeated call from doubling them.
    if (!_pointerListeners.empty()) return;
    using namespace platform::MouseEventType;
    _pointerListeners = {
        addEventListener(MOUSE_DOWN, [this](platform::MouseEvent& e) { _down(e); }),
        addEventListener(MOUSE_UP, [this](platform::MouseEvent& e) { _up(e); }),
        addEventListener(MOUSE_OVER, [this](platform::MouseEvent& e) { _over(e); }),
        addEventListener(MOUSE_OUT, [this](platform::MouseEvent&) { _out(); }),
        addEventListener(CLICK, [this](platform::MouseEvent& e) { _click(e); }),
    };
    EventManager::listen(nullptr, KEY_PRESS, EventHandler::bind(this, &Menu::respondKeys));
}

void Menu::_detachListeners() {
    for (int id : _pointerListeners)
        removeEventListener(id);
    _pointerListeners.clear();
    // The binding has to name the same object and method as the one in initListeners() to match
    // it.
    EventManager::stopListen(nullptr, KEY_PRESS, EventHandler::bind(this, &Menu::respondKeys));
}

void Menu::addBG() {
    platform::Runtime& runtime = _runtime();
    // Wiped first so that a repeated call does not lay a second 60% black over the first. The size
    // is the stage's at this moment; index 0 keeps the dimming behind the buttons.
    bg->graphics.clear();
    bg->graphics.beginFill(0x000000, 0.6);
    bg->graphics.drawRect(0, 0, runtime.stageWidth(), runtime.stageHeight());
    bg->graphics.endFill();
    addChildAt(bg, 0);
}

void Menu::_fade(double from, double to, std::function<void()> done) {
    // Applied at once, so the first frame already shows the starting value and not the old one.
    alpha = from;
    // Needs the menu to be owned by a shared_ptr already, so a fade cannot be started from a
    // constructor.
    auto self = std::static_pointer_cast<Menu>(shared_from_this());
    _runtime().tweens.to(self, FADE_SECONDS, {platform::TweenProperty::number("alpha", alpha, to)},
                         {.onComplete = std::move(done), .group = &tasks});
}

void Menu::playIn(std::function<void()> done) {
    _fade(0, 1, std::move(done));
}

void Menu::playOut(std::function<void()> done) {
    _fade(1, 0, std::move(done));
}

void Menu::_down(platform::MouseEvent& event) {
    if (auto* button = dynamic_cast<MenuButton*>(event.target)) button->down();
}

void Menu::_over(platform::MouseEvent& event) {
    if (auto* button = dynamic_cast<MenuButton*>(event.target)) {
        button->over();
        // The arrow keys then carry on from the button under the pointer.
        dpadCursor = button->menuGrid();
        // Buttons outside a visible container get the over look but no focus, because the key
        // cursor could not reach them.
        if (_hasFocusable(*button))
            focus(std::static_pointer_cast<MenuButton>(button->shared_from_this()));
    }
}

void Menu::_up(platform::MouseEvent& event) {
    if (auto* button = dynamic_cast<MenuButton*>(event.target)) {
        button->up();
        dpadCursor = button->menuGrid();
    }
}

// Resets every button, not just the one the pointer left, so no over look can linger after a
// missed event.
void Menu::_out() {
    for (const auto& button : _allButtons())
        button->out();
}

void Menu::_click(platform::MouseEvent&) {}

// Looks one container deep and takes hidden buttons too, unlike _candidateButtons().
std::vector<std::shared_ptr<MenuButton>> Menu::_allButtons() const {
    std::vector<std::shared_ptr<MenuButton>> buttons;
    for (const auto& child : children()) {
        if (auto button = std::dynamic_pointer_cast<MenuButton>(child)) {
            buttons.push_back(button);
        } else if (auto container = std::dynamic_pointer_cast<MenuButtonContainer>(child)) {
            for (const auto& inner : container->children())
                if (auto innerButton = std::dynamic_pointer_cast<MenuButton>(inner))
                    buttons.push_back(innerButton);
        }
    }
    return buttons;
}

std::vector<std::shared_ptr<MenuButton>> Menu::_candidateButtons() const {
    std::vector<std::shared_ptr<MenuButton>> candidates;
    for (const auto& child : children()) {
        auto container = std::dynamic_pointer_cast<MenuButtonContainer>(child);
        if (!container || !container->visible) continue;
        for (const auto& inner : container->children()) {
            auto button = std::dynamic_pointer_cast<MenuButton>(inner);
            if (button && button->visible) candidates.push_back(button);
        }
    }
    return candidates;
}

std::shared_ptr<MenuButton> Menu::_nearestOf(const std::vector<std::shared_ptr<MenuButton>>& candidates) {
    std::shared_ptr<MenuButton> nearest;
    for (const auto& button : candidates) {
        const platform::Point grid = button->menuGrid();
        // Straight-line distance between origins, not edges: a cursor at (0, 0) and a button at
        // (30, 40) are 50 apart.
        button->distance = std::hypot(grid.x - dpadCursor.x, grid.y - dpadCursor.y);
        // Of equally near buttons the first in display order wins.
        if (!nearest || button->distance < nearest->distance) nearest = button;
    }
    return nearest;
}

std::shared_ptr<MenuButton> Menu::getNearestButton() {
    return _nearestOf(_candidateButtons());
}

void Menu::respondKeys(BroadcastEvent& event) {
    // Done before the checks below, so held keys are released even when the menu ignores the
    // press.
    releaseHeldKeys();
    if (dpadCursorIsCaptured || !visible || alpha != 1) return;
    platform::Point step;
    switch (event.keyCode) {
    case KEY_UP:
        step = {0, -1};
        break;
    case KEY_DOWN:
        step = {0, 1};
        break;
    case KEY_LEFT:
        step = {-1, 0};
        break;
    case KEY_RIGHT:
        step = {1, 0};
        break;
    case KEY_SPACE:
        // A slider is not clicked but given the focus, so that it can take the keys itself.
        if (auto slider = std::dynamic_pointer_cast<Slider>(getNearestButton())) {
            slider->_focus();
        } else {
            selectClosestButtonToDpadCursor();
            clickClosestButtonToDpadCursor();
        }
        return;
    default:
        return;
    }
    // Clears the over looks before the cursor moves on to light another button.
    _out();
    moveDpadCursor(step);
    selectClosestButtonToDpadCursor();
}

void Menu::moveDpadCursor(platform::Point step, int limit) {
    // The loop below runs while the nearest button is still the last one, so there has to be a
    // last one to leave.
    if (!lastButton.lock()) selectClosestButtonToDpadCursor();
    // With buttons at x 0 and 100 and the cursor at 0, a right press stops after 13 steps: at 48
    // the first is still nearer, at 52 the second is. The default limit of 500 steps ends the
    // search after 2000 px when no button lies that way.
    for (int taken = 0; taken < limit && getNearestButton() == lastButton.lock(); ++taken) {
        dpadCursor.x += step.x * CURSOR_STEP;
        dpadCursor.y += step.y * CURSOR_STEP;
    }
}

void Menu::selectClosestButtonToDpadCursor() {
    auto nearest = getNearestButton();
    if (!nearest) return;
    // A made-up pointer event lets the button react to the keys as it does to the mouse. focus()
    // is then called directly; a repeat for the same button changes nothing.
    platform::MouseEvent over{.type = platform::MouseEventType::MOUSE_OVER};
    nearest->dispatchEvent(over);
    focus(nearest);
}

void Menu::focus(const std::shared_ptr<MenuButton>& button) {
    // The halo is known by its colour and strength, so a button's other filters survive the
    // removal.
    auto wearsHalo = [](const platform::Filter& filter) {
        const auto* glow = std::get_if<platform::GlowFilter>(&filter);
        return glow && glow->color == FOCUS_HALO.color && glow->strength == FOCUS_HALO.strength;
    };
    if (auto previous = lastButton.lock(); previous && previous != button) {
        std::erase_if(previous->filters, wearsHalo);
        previous->out(); // its own look again: a chosen value stays lit, any other goes back
    }
    // A null button is allowed: the previous one loses its halo and nothing is focused.
    lastButton = button;
    if (button && std::none_of(button->filters.begin(), button->filters.end(), wearsHalo))
        button->filters.push_back(FOCUS_HALO);
}

std::shared_ptr<MenuButton> Menu::focusedButton() const {
    return lastButton.lock();
}

bool Menu::_hasFocusable(const MenuButton& button) const {
    for (const auto& candidate : _candidateButtons())
        if (candidate.get() == &button) return true;
    return false;
}

void Menu::clickClosestButtonToDpadCursor() {
    auto nearest = getNearestButton();
    // The local shared_ptr keeps the button alive through the dispatch, even if the click's
    // handler clears this menu.
    if (!nearest) return;
    platform::MouseEvent click{.type = platform::MouseEventType::CLICK};
    nearest->dispatchEvent(click);
}

void Menu::clear() {
    // Timers, tweens and listeners stop first, so none of them can act on buttons whose pictures
    // are already disposed.
    tasks.cancelAll();
    _detachListeners();
    // Each removal shifts the rest down, so index 0 is taken until nothing is left.
    while (numChildren() > 0) {
        auto child = getChildAt(0);
        if (auto button = std::dynamic_pointer_cast<MenuButton>(child)) {
            disposeLooks(*button);
        } else if (auto container = std::dynamic_pointer_cast<MenuButtonContainer>(child)) {
            while (container->numChildren() > 0) {
                auto inner = container->removeChildAt(0);
                if (auto innerButton = std::dynamic_pointer_cast<MenuButton>(inner))
                    disposeLooks(*innerButton);
            }
        }
        removeChildAt(0);
    }
}

void Menu::align(platform::DisplayObject& object, const std::string& horizontal, const std::string& vertical,
                 int dx, int dy) {
    if (!_onStage()) return;
    const platform::Runtime& runtime = _runtime();
    _alignIn(object, {0, 0, double(runtime.stageWidth()), double(runtime.stageHeight())}, horizontal,
             vertical, dx, dy);
}

void Menu::_alignIn(platform::DisplayObject& object, const platform::Rectangle& area,
                    const std::string& horizontal, const std::string& vertical, int dx, int dy) {
    // Coordinates are written straight to the object, so they match the area only if its parent
    // shares the area's origin and scale.
    const double w = object.width(), h = object.height();
    // "R" for an object 100 wide in an area of 800 from 0, with dx -10, gives 690. A code that
    // names no anchor drops the offset as well.
    if (const auto x = anchored(horizontal, "L", "R", area.x, area.width, w, dx)) object.x = *x;
    if (const auto y = anchored(vertical, "T", "B", area.y, area.height, h, dy)) object.y = *y;
}

} // namespace zarn::ui
