/*
 * Builds a knob on a track and derives a value from 0 to 1 from the knob's x. The value is not
 * stored separately: setPerc() writes the position and value() reads it back, both scaled by
 * _travel(). A press starts a drag, and the release heard on the stage passes a rounded value to
 * useValue(); while the slider has the keys, respondKeys() moves the knob and reports the same
 * way. destroy() undoes focus, listeners and pictures, and tolerates the second run that the
 * destructor makes.
 */
#include "ui/Slider.h"

#include "platform/Bitmap.h"
#include "platform/Runtime.h"
#include "zarn2D/events/EventManager.h"
#include "zarn2D/rendering/Render.h"

#include <algorithm>
#include <cmath>

namespace zarn::ui {

namespace {

constexpr const char* KEY_PRESS = "keyPress";
constexpr int KEY_LEFT = 37, KEY_RIGHT = 39, KEY_SPACE = 32;
constexpr double START_VALUE = 0.7;
constexpr double KEY_STEP = 0.1;

std::shared_ptr<platform::BitmapData> plain(double width, double height, uint32_t argb) {
    return std::make_shared<platform::BitmapData>(int(width), int(height), true, argb);
}

} // namespace

Slider::Slider() : MenuButton() {
    init();
    // Must follow init(), since setPerc() does nothing without a knob. The starting position is
    // not reported through useValue().
    setPerc(START_VALUE);
}

Slider::~Slider() {
    // In a destructor the call cannot reach a derived class's override, because that part of the
    // object is already gone; the qualified name makes this plain.
    Slider::destroy();
}

void Slider::init() {
    const double T = rendering::Render::defaultTileSize;
    std::shared_ptr<platform::BitmapData> track;
    if (!spriteSheet || !spriteSheet->pixels() || !tileMap) {
        // Without a usable sheet, plain rectangles stand in: a track 8 tiles wide and a knob of 2
        // leave a travel of 6 tiles.
        track = plain(8 * T, T, 0xFF00FF00);
        scrubber_sprite = plain(2 * T, 2 * T, 0xFFFF0000);
    } else {
        track = rendering::Render::getSpriteData(*spriteSheet, tileMap->getRect("volumeBG"));
        scrubber_sprite = rendering::Render::getSpriteData(*spriteSheet, tileMap->getRect("btn_volume_norm"));
    }
    bar = std::make_shared<platform::Bitmap>(track);
    // Centres the track on the knob's height: a knob 64 high and a track 32 high give y = 16.
    bar->y = (scrubber_sprite->height() - track->height()) / 2.0;
    addChild(bar);
    scrubber = std::make_shared<platform::Sprite>();
    scrubber->addChild(std::make_shared<platform::Bitmap>(scrubber_sprite));
    addChild(scrubber);
    _pressListener =
        addEventListener(platform::MouseEventType::MOUSE_DOWN, [this](platform::MouseEvent&) { _down(); });
}

double Slider::_travel() const {
    // After destroy() the travel is 0, which makes value() return 0 instead of dividing by it.
    if (!bar || !bar->bitmapData || !scrubber_sprite) return 0;
    return bar->bitmapData->width() - scrubber_sprite->width();
}

double Slider::value() const {
    const double travel = _travel();
    return travel > 0 && scrubber ? scrubber->x / travel : 0;
}

void Slider::_down() {
    if (!scrubber) return;
    // The rectangle has no height, so the knob can move only sideways, from 0 to the full travel.
    scrubber->startDrag(platform::Rectangle{0, 0, _travel(), 0});
    platform::Runtime* runtime = platform::Runtime::current();
    if (!runtime || _releaseListener) return;
    // The stage hears every release, so a drag ends wherever the pointer lets go.
    std::weak_ptr<Slider> self = std::static_pointer_cast<Slider>(shared_from_this());
    // The stage is remembered weakly so that destroy() can remove the listener if the stage still
    // exists. Later presses find the handle set and add no second listener.
    _releaseStage = runtime->stage;
    _releaseListener =
        runtime->stage->addEventListener(platform::MouseEventType::MOUSE_UP, [self](platform::MouseEvent&) {
            if (auto slider = self.lock()) slider->_up();
        });
}

void Slider::_up() {
    if (!scrubber) return;
    scrubber->stopDrag();
    // Rounds to the nearest tenth: 0.46 becomes floor(5.1) / 10 = 0.5.
    useValue(std::floor(value() * 10 + 0.5) / 10);
}

void Slider::_focus() {
    _focused = true;
    captureDpadCursor();
    // _blur() must name the same event and handler to take this registration back.
    EventManager::listen(nullptr, KEY_PRESS, EventHandler::bind(this, &Slider::respondKeys));
}

void Slider::_blur() {
    _focused = false;
    releaseDpadCursor();
    EventManager::stopListen(nullptr, KEY_PRESS, EventHandler::bind(this, &Slider::respondKeys));
}

void Slider::respondKeys(BroadcastEvent& event) {
    const double v = value();
    switch (event.keyCode) {
    case KEY_LEFT:
        setPerc(v - KEY_STEP);
        // Reads the position again because setPerc() clamps: Left at 0.05 asks for -0.05 but
        // reports 0.
        useValue(value());
        break;
    case KEY_RIGHT:
        setPerc(v + KEY_STEP);
        useValue(value());
        break;
    case KEY_SPACE:
        _blur();
        break;
    default:
        break;
    }
}

void Slider::useValue(double) {}

void Slider::setPerc(double fraction) {
    if (scrubber) scrubber->x = std::clamp(fraction, 0.0, 1.0) * _travel();
}

void Slider::destroy() {
    // Comes first so that the keys go back to the menu and the handler bound to this object is
    // dropped before its parts are released.
    if (_focused) _blur();
    if (_pressListener) removeEventListener(_pressListener);
    _pressListener = 0;
    if (auto stage = _releaseStage.lock(); stage && _releaseListener)
        stage->removeEventListener(_releaseListener);
    _releaseListener = 0;
    if (bar) {
        if (bar->bitmapData) bar->bitmapData->dispose();
        if (bar->parent == this) removeChild(*bar);
        bar.reset();
    }
    if (scrubber_sprite) scrubber_sprite->dispose();
    scrubber_sprite.reset();
    if (scrubber) {
        scrubber->removeChildren();
        if (scrubber->parent == this) removeChild(*scrubber);
        scrubber.reset();
    }
    MenuButton::destroy();
}

} // namespace zarn::ui
