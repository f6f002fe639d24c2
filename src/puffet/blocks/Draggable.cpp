/*
 * Lets the mouse push a four-way block. A press on the block stores its point, shows the active
 * picture and registers a release listener on the runtime's stage, so the release counts wherever
 * it happens. The release turns the two points into an arrow key code, hands that to
 * respondString(), and returns to the idle picture.
 */
#include "puffet/blocks/Draggable.h"

#include "platform/Runtime.h"
#include "puffet/Assets.h"
#include "puffet/base/BlockArt.h"
#include "zarn2D/rendering/Render.h"
#include "zarn2D/rendering/TextureMap.h"

#include <cmath>

namespace puffet::blocks {

namespace {

constexpr const char* IDLE_ART = "blocks/draggable";
constexpr const char* ACTIVE_ART = "blocks/draggable_active";

// Null when the sheet or its map is not loaded; _redraw() then draws by name instead.
std::shared_ptr<platform::BitmapData> copyOfArt(const std::string& name) {
    if (!Assets::spriteSheet || !Assets::tm) return nullptr;
    return zarn::rendering::Render::getSpriteData(*Assets::spriteSheet, Assets::tm->getRect(name));
}

const char* letterOf(int direction) {
    switch (direction) {
    case 38:
        return "T";
    case 40:
        return "B";
    case 39:
        return "L";
    default:
        return "R";
    }
}

} // namespace

Draggable::Draggable() : FourDir("puffet.blocks.Draggable") {
    spriteName = "Draggable";
    display->mouseEnabled = true;
    _downListener =
        display->addEventListener("mouseDown", [this](platform::MouseEvent& event) { listenForUp(event); });
}

Draggable::~Draggable() {
    if (!_isCopy) _stopListening();
}

void Draggable::initGfx() {
    _idleArt = copyOfArt(IDLE_ART);
    _activeArt = copyOfArt(ACTIVE_ART);
    initGfxRect(spriteName);
}

void Draggable::_redraw(const std::shared_ptr<platform::BitmapData>& art, const char* artName) {
    if (art) {
        initGfxRect("", art.get());
        // The copy was drawn under an empty name, so the name is recorded by hand.
        spriteName = artName;
    } else {
        initGfxRect(artName);
    }
}

void Draggable::listenForUp(platform::MouseEvent& event) {
    mouseDown = {event.stageX, event.stageY};
    auto* runtime = platform::Runtime::current();
    // A second press before any release only moves the start point; the listener already
    // registered stays the only one.
    if (runtime && !_upListener) {
        _releaseRoot = runtime->stage;
        _upListener =
            runtime->stage->addEventListener("mouseUp", [this](platform::MouseEvent& up) { onUp(up); });
    }
    _redraw(_activeArt, ACTIVE_ART);
}

void Draggable::onUp(platform::MouseEvent& event) {
    mouseUp = {event.stageX, event.stageY};
    const int direction = dragDirection(mouseDown, mouseUp);
    moveDir = letterOf(direction);
    respondString(direction);
    _redraw(_idleArt, IDLE_ART);
    if (auto root = _releaseRoot.lock(); root && _upListener) root->removeEventListener(_upListener);
    _upListener = 0;
}

// The longer axis decides: (10, -3) gives 39, right. On ties, (-5, -5) gives 38, (5, -5) gives 39,
// (5, 5) gives 40 and (-5, 5) gives 37.
int Draggable::dragDirection(const platform::Point& from, const platform::Point& to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    if (std::abs(dx) > std::abs(dy)) return dx > 0 ? 39 : 37;
    if (std::abs(dy) > std::abs(dx)) return dy < 0 ? 38 : 40;
    if (dx == 0) return 37;
    if (dy < 0) return dx < 0 ? 38 : 39;
    return dx > 0 ? 40 : 37;
}

// Zeroed ids make a repeat call do nothing, as when the destructor follows die(). The weak root
// covers a stage that has already gone.
void Draggable::_stopListening() {
    if (_downListener) display->removeEventListener(_downListener);
    _downListener = 0;
    if (auto root = _releaseRoot.lock(); root && _upListener) root->removeEventListener(_upListener);
    _upListener = 0;
}

void Draggable::die() {
    _stopListening();
    FourDir::die();
}

} // namespace puffet::blocks
