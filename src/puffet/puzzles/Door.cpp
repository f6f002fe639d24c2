/*
 * Opens a coloured door when the key with its letter touches it. The contact affector takes both
 * blocks out of play at once, then stage tweens fly the key to the door's middle and fade the
 * pair, and the end of the door's fade removes them from the level. Each tween is tied to a weak
 * handle of its body, so the callback has to allow for a key that is already gone.
 */
#include "puffet/puzzles/Door.h"

#include "platform/AsciiCase.h"
#include "platform/TweenProperty.h"
#include "puffet/base/PuffetStage.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace puffet::puzzles {

namespace {

// Seconds from the contact: the flight runs from 0.1 to 0.5 and both fades from 0.8 to 1.1, so the
// key has arrived before anything fades.
constexpr double FLY_DELAY = 0.1, FLY_SECONDS = 0.4; // the key into the door's middle
constexpr double FADE_DELAY = 0.8, FADE_SECONDS = 0.3;

// The world's own handle of a body in it, so that the opening's tweens end with the body.
std::weak_ptr<zarn::ZarnObj> handleOf(zarn::ZarnObj& body) {
    // A body without a world, or not in its world's list, gives an empty handle, which _key reads
    // as expired.
    if (!body.world) return {};
    const auto& all = body.world->objArray;
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const auto& entry) { return entry.get() == &body; });
    return found == all.end() ? std::weak_ptr<zarn::ZarnObj>() : *found;
}

platform::TweenProperty position(const char* name, zarn::ZarnObj& body, bool horizontal, double to) {
    return platform::TweenProperty::accessor(
        name, [&body, horizontal] { return horizontal ? body.x() : body.y(); },
        [&body, horizontal](double v) { horizontal ? body.setX(v) : body.setY(v); }, to);
}

} // namespace

Door::Door(std::string letter) : PuffetBlock("puffet.puzzles.Door"), colourType(std::move(letter)) {
    _shapeType = zarn::ShapeType::BOX;
    bounciness = 0;
    friction = 1;
    const std::string lower = platform::asciiLowerCase(colourType);
    addRef("door" + lower);
    addRef("solid");
    // Key lowercases its letter in the same way, so colour "A" pairs the ref "keya" with this
    // affector.
    addAffector("key" + lower, [this](zarn::ZarnObj& key) { _key(key); });
    spriteName = "Door" + colourType;
}

void Door::initGfx() {
    initGfxRectGlyph(spriteName);
}

void Door::_key(zarn::ZarnObj& key) {
    // Neither takes part in play from now on, so a second key slides on through the door's place.
    collidable = false;
    isDead = true;
    key.movementVector = {0, 0};
    key.collidable = false;
    key.isDead = true;

    const double t = PuffetStage::_tileWidth;
    // The corner that centres one tile in the door: with a tile of 20, a door 40 wide at x 100
    // gives 100 + 20 - 10 = 110.
    const double cellX = std::floor(x() + rect().width / 2 - t / 2);
    const double cellY = std::floor(y() + rect().height / 2 - t / 2);
    PuffetStage* stage = PuffetStage::instance;
    const auto keyHandle = handleOf(key);
    const auto doorHandle = handleOf(*this);
    // Without a stage or live handles no tween can run, so the opening is cut short to its result.
    if (!stage || keyHandle.expired() || doorHandle.expired()) {
        removeBlocks(&key);
        return;
    }

    platform::TweenOptions fly;
    fly.delay = FLY_DELAY;
    fly.ease = platform::ease::backInOut;
    stage->tween({&key, keyHandle}, FLY_SECONDS,
                 {position("x", key, true, cellX), position("y", key, false, cellY)}, fly);
    platform::TweenOptions fade;
    fade.delay = FADE_DELAY;
    stage->tween({key.display.get(), keyHandle}, FADE_SECONDS,
                 {platform::TweenProperty::number("alpha", key.display->alpha, 0)}, fade);
    fade.onComplete = [this, keyHandle] {
        const auto opened = keyHandle.lock();
        removeBlocks(opened.get());
    };
    const platform::TweenId doorFade =
        stage->tween({display.get(), doorHandle}, FADE_SECONDS,
                     {platform::TweenProperty::number("alpha", display->alpha, 0)}, fade);
    // With no fade started, its completion never comes, so the blocks are removed here.
    if (!doorFade) removeBlocks(&key);
}

void Door::removeBlocks(zarn::ZarnObj* key) {
    if (key) key->die();
    die();
}

} // namespace puffet::puzzles
