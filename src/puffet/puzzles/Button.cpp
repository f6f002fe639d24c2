/*
 * Runs a toggle that a resting body presses and that re-arms when its tile is clear. switchHit
 * flips the state through switchChange, disarms the button and calls updatePos, which looks again
 * by timer until no other body overlaps. collidable and _switchable both fall at a press and
 * return together in updatePos.
 */
#include "puffet/puzzles/Button.h"

#include "platform/Runtime.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/puzzles/ControlPicture.h"

#include <algorithm>

namespace puffet::puzzles {

namespace {

constexpr int64_t RECHECK_MS = 500;

} // namespace

Button::Button() : PuffetBlock("puffet.puzzles.Button") {
    _init();
}

Button::Button(std::string className, const std::string& artName) : PuffetBlock(std::move(className)) {
    onSpriteName = artName + "_down";
    offSpriteName = artName + "_up";
    _init();
}

void Button::_init() {
    _objType = zarn::ObjType::STATIC;
    _colType = zarn::ColType::FIELD;
    addAffector("physobj", [this](zarn::ZarnObj& body) { switchHit(body); });
}

void Button::initGfx() {
    sprite = ControlPicture::make(onSpriteName, offSpriteName, int(rect().width), int(rect().height));
    display->addChild(sprite);
    display->cacheAsBitmap = true;
    updateSprite();
}

void Button::updateSprite() {
    if (auto* picture = dynamic_cast<zarn::rendering::AnimatedBitmap*>(sprite.get()))
        ControlPicture::show(*picture, switchState());
}

void Button::switchHit(zarn::ZarnObj& body) {
    // A body sliding across does not press; it has to stop on the pad.
    if (body.vecX() != 0 || body.vecY() != 0 || !_switchable) return;
    // Not collidable, its affector rests: bodies arriving together make one press.
    collidable = false;
    switchChange();
    updatePos();
    _switchable = false;
    updateSprite();
}

void Button::updatePos() {
    // Dropping the pending timer first keeps at most one re-check alive.
    _cancelRecheck();
    if (!world) return;
    const zarn::BodyList inside = world->rectFilter(world->objArray, rect());
    // The button's own entry is ignored, and an empty list counts as clear too.
    if (std::all_of(inside.begin(), inside.end(), [this](const auto& body) { return body.get() == this; })) {
        _switchable = true;
        collidable = true;
        updateSprite();
        return;
    }
    platform::Runtime* runtime = platform::Runtime::current();
    PuffetStage* stage = PuffetStage::instance;
    if (!runtime || !stage || stage->ended()) return;
    switchInt = runtime->timers.setTimeout(
        RECHECK_MS,
        [this] {
            // This timer has fired, so its id is forgotten before updatePos would try to clear it.
            switchInt = 0;
            updatePos();
        },
        &stage->tasks, platform::Guard(_alive));
}

void Button::_cancelRecheck() {
    if (!switchInt) return;
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->timers.clear(switchInt);
    switchInt = 0;
}

} // namespace puffet::puzzles
