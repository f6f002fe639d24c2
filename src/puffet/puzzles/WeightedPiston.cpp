/*
 * Extends and retracts a block according to gravity. A repeating timer calls updatePos(), which
 * passes the block's own direction to respondString(); that gets a rectangle from targetRect() and
 * tweens position and size toward it. While isTweening is set, the timer starts no further change,
 * and onComplete() clears it. Each tween step redraws the picture from sourceSprite, so initGfx()
 * has to run before the first redraw.
 */
#include "puffet/puzzles/WeightedPiston.h"

#include "platform/Runtime.h"
#include "puffet/Config.h"
#include "puffet/base/BlockArt.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"

#include <algorithm>
#include <cmath>

namespace puffet::puzzles {

namespace {

constexpr int64_t CHECK_MS = 200;
constexpr int MAX_GROWTH = 20; // tiles beyond the rest size

// A direction of extension with the gravity keys that pull its way and the other way.
struct Way {
    int keyCode;
    std::string_view side;
    const char* art;
    int along, against; // W 87, A 65, S 83, D 68
};
constexpr Way WAYS[] = {
    {37, "LEFT", "WeightedPistonLeft", 65, 68},
    {38, "UP", "WeightedPistonUp", 87, 83},
    {39, "RIGHT", "WeightedPistonRight", 68, 65},
    {40, "DOWN", "WeightedPistonDown", 83, 87},
};

// An unknown key code falls back to the last row, down, so the result is always a valid row.
const Way& wayOf(int keyCode) {
    for (const Way& way : WAYS)
        if (way.keyCode == keyCode) return way;
    return WAYS[3];
}

} // namespace

WeightedPiston::WeightedPiston(int direction) : PuffetBlock("puffet.puzzles.WeightedPiston") {
    _shapeType = zarn::ShapeType::BOX;
    _objType = zarn::ObjType::STATIC;
    _colType = zarn::ColType::STICKY;
    addRef("background");
    addRef("solid");
    laserDir = wayOf(direction).keyCode;
    spriteName = wayOf(direction).art;
    // The check runs on its own clock, also while the stage is paused; it belongs to the level.
    platform::Runtime* runtime = platform::Runtime::current();
    PuffetStage* stage = PuffetStage::instance;
    // Without a runtime or a running stage no timer is made, checkInt stays 0 and the block keeps
    // its rest size.
    if (runtime && stage && !stage->ended())
        checkInt = runtime->timers.setInterval(
            CHECK_MS, [this] { updatePos(); }, &stage->tasks, platform::Guard(_alive));
}

void WeightedPiston::initGfx() {
    sourceSprite = BlockArt::image(spriteName)->bitmapData;
    initGfxRect("", sourceSprite.get());
}

void WeightedPiston::updatePos() {
    if (!world) {
        _stopCheck();
        return;
    }
    if (!isTweening) respondString(laserDir);
    _drawBoundsBox();
}

// getAdjacent() measures from _rect, so r is swapped in for the call and the own rectangle put
// back before returning. Nothing may leave between the two assignments, or the body would keep the
// trial rectangle.
bool WeightedPiston::_solidBeyond(const platform::Rectangle& r, std::string_view side) {
    // The probes of getAdjacent, laid along the working rectangle instead of the body's own.
    const platform::Rectangle own = _rect;
    _rect = r;
    const bool found = !getAdjacent(side, PuffetStage::_tileWidth / 2.0, "solid").empty();
    _rect = own;
    return found;
}

platform::Rectangle WeightedPiston::targetRect(int keyCode) {
    const Way& way = wayOf(keyCode);
    const int gravity = PuffetKeyController::currentGravity;
    // Opposite gravity leads straight back to the rest rectangle, however far the block has grown.
    if (gravity == way.against) return {initX, initY, initW, initH};
    platform::Rectangle target = rect();
    // Gravity across the axis leaves the target equal to the current rectangle, so the block holds
    // its length.
    if (gravity != way.along) return target;
    const double t = PuffetStage::_tileWidth;
    // The limit holds from the rest size, so that later checks at an open edge grow no further.
    const bool horizontal = way.side == "LEFT" || way.side == "RIGHT";
    // With 40-unit tiles, a rest width of 40 and a current width of 120, this gives 2, leaving at
    // most 18 tiles to grow. Rounding absorbs small errors left in the size by a tween.
    const int grownBefore =
        int(std::lround(horizontal ? (target.width - initW) / t : (target.height - initH) / t));
    for (int grown = grownBefore; grown < MAX_GROWTH && !_solidBeyond(target, way.side); ++grown) {
        // Growing left or up also moves the origin by a tile, which keeps the opposite edge, the
        // base, in place.
        if (way.side == "LEFT") target.x -= t;
        if (way.side == "UP") target.y -= t;
        (horizontal ? target.width : target.height) += t;
    }
    return target;
}

void WeightedPiston::respondString(int keyCode) {
    const platform::Rectangle target = targetRect(keyCode);
    PuffetStage* stage = PuffetStage::instance;
    // These tests come before onUpdate() because it sets isTweening: with no tween to complete,
    // the flag would stay set and block every later check.
    if (target == rect() || !platform::Runtime::current() || !stage || stage->ended()) return;
    // Marks the change as under way at once, without waiting for the first tween step.
    onUpdate();
    using platform::TweenProperty;
    platform::TweenOptions options;
    options.onUpdate = [this] { onUpdate(); };
    options.onComplete = [this] { onComplete(); };
    stage->tween(platform::TweenTarget(this, platform::Guard(_alive)), animTime,
                 {TweenProperty::accessor(
                      "x", [this] { return x(); }, [this](double v) { setX(v); }, target.x),
                  TweenProperty::accessor(
                      "y", [this] { return y(); }, [this](double v) { setY(v); }, target.y),
                  TweenProperty::number("width", _rect.width, target.width),
                  TweenProperty::number("height", _rect.height, target.height)},
                 std::move(options));
}

void WeightedPiston::onUpdate() {
    _redraw();
    isTweening = true;
}

void WeightedPiston::onComplete() {
    _redraw();
    isTweening = false;
}

void WeightedPiston::_redraw() {
    // Sizes are rounded to whole pixels and kept at 1 or more, so the bitmap never gets an empty
    // side.
    const int w = std::max(1, int(std::lround(rect().width)));
    const int h = std::max(1, int(std::lround(rect().height)));
    if (sprite) sprite->bitmapData = std::make_shared<platform::BitmapData>(w, h);
    initGfxRect("", sourceSprite.get());
    _drawBoundsBox();
}

void WeightedPiston::die() {
    _stopCheck();
    PuffetBlock::die();
}

// Clearing the id makes a second call harmless, as when die() follows a check that has already
// stopped itself.
void WeightedPiston::_stopCheck() {
    if (!checkInt) return;
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->timers.clear(checkInt);
    checkInt = 0;
}

} // namespace puffet::puzzles
