#include "puffet/enemies/Laser.h"

#include "platform/Runtime.h"
#include "puffet/base/BlockArt.h"
#include "puffet/base/PuffetStage.h"

#include <string_view>

namespace puffet::enemies {

namespace {

constexpr int64_t CHECK_MS = 100;
constexpr int MAX_GROWTH = 20; // tiles beyond the emitter

// A way the beam goes: the probe side, its art, and how one tile of growth moves the rectangle's
// corner (the size always grows by a tile along the axis).
struct Way {
    int keyCode;
    std::string_view side;
    const char* art;
    int dx, dy;
    bool horizontal;
};
constexpr Way WAYS[] = {
    {37, "LEFT", "LaserLeft", -1, 0, true},
    {38, "UP", "LaserUp", 0, -1, false},
    {39, "RIGHT", "LaserRight", 0, 0, true},
    {40, "DOWN", "LaserDown", 0, 0, false},
};

const Way* wayOf(int keyCode) {
    for (const Way& way : WAYS)
        if (way.keyCode == keyCode) return &way;
    return nullptr;
}

void growOneTile(platform::Rectangle& beam, const Way& way) {
    const double t = PuffetStage::_tileWidth;
    beam.x += way.dx * t;
    beam.y += way.dy * t;
    (way.horizontal ? beam.width : beam.height) += t;
}

} // namespace

Laser::Laser(int direction) : PuffetEnemy("puffet.enemies.Laser") {
    _shapeType = zarn::ShapeType::BOX;
    _objType = zarn::ObjType::FIELD;
    _colType = zarn::ColType::FIELD;
    const Way& way = wayOf(direction) ? *wayOf(direction) : WAYS[3];
    laserDir = way.keyCode;
    spriteName = way.art;
    addRef("background");
    removeRef("solid");
    // The rebuild runs on its own clock, also while the stage is paused; it belongs to the level.
    platform::Runtime* runtime = platform::Runtime::current();
    PuffetStage* stage = PuffetStage::instance;
    if (runtime && stage && !stage->ended())
        checkInt = runtime->timers.setInterval(
            CHECK_MS, [this] { updatePos(); }, &stage->tasks, platform::Guard(_alive));
}

void Laser::initGfx() {
    sourceSprite = BlockArt::image(spriteName)->bitmapData;
    initGfxRect("", sourceSprite.get());
    lastRect = rect();
}

void Laser::updatePos() {
    if (display->parent)
        respondString(laserDir);
    else
        die();
}

platform::Rectangle Laser::beamRect(int direction) {
    int grown = 0;
    return _grow(direction, grown);
}

platform::Rectangle Laser::_grow(int direction, int& grown) {
    platform::Rectangle beam{initX, initY, initW, initH};
    grown = 0;
    const Way* way = wayOf(direction);
    if (!way) return beam;
    // The side probes of getAdjacent, laid along the growing beam instead of the body's own rectangle.
    const platform::Rectangle own = _rect;
    const double reach = PuffetStage::_tileWidth / 2.0;
    _rect = beam;
    while (grown < MAX_GROWTH &&
           stripRefFromArray(getAdjacent(way->side, reach, "solid"), "player").empty()) {
        growOneTile(beam, *way);
        _rect = beam;
        ++grown;
    }
    // A character just past the end is reached all the same.
    if (getAdjacent(way->side, reach, "player").size() == 1) growOneTile(beam, *way);
    _rect = own;
    return beam;
}

void Laser::respondString(int direction) {
    onReset();
    const platform::Rectangle beam = _grow(direction, distanceCount);
    setRect(beam);
    if (beam != lastRect) {
        lastRect = beam;
        _redraw();
    }
    setX(beam.x);
    setY(beam.y);
    if (sprite) {
        sprite->setWidth(beam.width);
        sprite->setHeight(beam.height);
    }
}

void Laser::_redraw() {
    if (sprite) {
        display->removeChild(*sprite);
        if (sprite->bitmapData) sprite->bitmapData->dispose();
        sprite.reset();
    }
    initGfxRect("", sourceSprite.get());
    display->addChild(sprite);
}

void Laser::die() {
    _stopCheck();
    PuffetEnemy::die();
}

void Laser::_stopCheck() {
    if (!checkInt) return;
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->timers.clear(checkInt);
    checkInt = 0;
}

} // namespace puffet::enemies
