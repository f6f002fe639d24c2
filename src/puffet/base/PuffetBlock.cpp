/*
 * Gives level blocks their motion, side probing, switching and collision response. A respond
 * method checks that the block is at rest, turns a key or gravity code into a side, asks
 * getAdjacent what lies there and starts a slide through _slide. From then on updatePos speeds the
 * slide up on each move until the speed range caps it, and a collision comes back through onCol,
 * which restarts gravity. Slides run on one axis because setting one velocity locks the other, so
 * the call made last decides the direction. PuffetStage::_tileWidth must be set before a block is
 * built, since the constructor derives the speed cap from it.
 */
#include "puffet/base/PuffetBlock.h"

#include "platform/Shape.h"
#include "puffet/Config.h"
#include "puffet/base/BlockArt.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/blocks/OneWayDown.h"
#include "puffet/blocks/OneWayLeft.h"
#include "puffet/blocks/OneWayRight.h"
#include "puffet/blocks/OneWayUp.h"
#include "zarn2D/events/CollisionEvent.h"
#include "zarn2D/events/EventManager.h"
#include "zarn2D/rendering/Render.h"

#include <cmath>

namespace puffet {

namespace {

constexpr std::string_view LEFT = "LEFT", RIGHT = "RIGHT", UP = "UP", DOWN = "DOWN";
// Built once: every block asks these of its sides on every frame.
const zarn::RefQuery SOLID("solid"), ONEWAY("oneway"), PORTAL("portal");

// Read afresh on each call, so probing follows a changed tile width, while a block's blockRange
// keeps the width it was built with.
double tile() {
    return PuffetStage::_tileWidth;
}

// The side a direction key code (37 to 40) points to; "" for any other code.
std::string_view sideOfArrow(int keyCode) {
    switch (keyCode) {
    case 37:
        return LEFT;
    case 38:
        return UP;
    case 39:
        return RIGHT;
    case 40:
        return DOWN;
    default:
        return {};
    }
}

// An empty side stays empty, so the reversed responses can reject an unknown key code with one
// test after turning the side round.
std::string_view opposite(std::string_view side) {
    if (side == LEFT) return RIGHT;
    if (side == RIGHT) return LEFT;
    if (side == UP) return DOWN;
    if (side == DOWN) return UP;
    return {};
}

// The side gravity pulls toward, from the gravity key code (W, A, S or D); "" for any other code.
std::string_view sideOfGravity(int keyCode) {
    switch (keyCode) {
    case 65:
        return LEFT;
    case 68:
        return RIGHT;
    case 87:
        return UP;
    case 83:
        return DOWN;
    default:
        return {};
    }
}

// Whether the body is the one-way block that lets movers through toward the side.
bool isOneWayOf(const zarn::ZarnObj& body, std::string_view side) {
    if (side == LEFT) return dynamic_cast<const blocks::OneWayLeft*>(&body);
    if (side == RIGHT) return dynamic_cast<const blocks::OneWayRight*>(&body);
    if (side == UP) return dynamic_cast<const blocks::OneWayUp*>(&body);
    return side == DOWN && dynamic_cast<const blocks::OneWayDown*>(&body);
}

} // namespace

// Both axes start open; the first slide locks one of them. With 32 px tiles the cap is 12.8 px per
// step, less than half a tile.
PuffetBlock::PuffetBlock(std::string className)
    : zarn::ZarnObj(std::move(className)), blockRange(-0.4 * tile(), 0.4 * tile()) {
    _colType = zarn::ColType::STICKY;
    setVecXrange(blockRange);
    setVecYrange(blockRange);
    bounciness = 0;
    zarn::EventManager::listen(this, zarn::CollisionEvent::COLLISION,
                               zarn::EventHandler::bind(this, &PuffetBlock::onCol));
}

void PuffetBlock::updatePos() {
    if (!isDead) {
        // Calls the base setters, because the overrides would lock the other axis again. From a
        // start speed of 0.5 and a factor of 5 the steps are 2.5, then 12.5, then the cap (12.8
        // for 32 px tiles). A resting axis stays at 0.
        if (vecX() != 0) zarn::ZarnObj::setVecX(vecX() * blockAcc);
        if (vecY() != 0) zarn::ZarnObj::setVecY(vecY() * blockAcc);
    }
    zarn::ZarnObj::updatePos();
    _drawBoundsBox();
}

void PuffetBlock::_drawBoundsBox() {
    if (!Config::drawBounds) return;
    display->graphics.clear();
    display->graphics.beginFill(0xFF0000, 0.3);
    display->graphics.drawRect(0, 0, rect().width, rect().height);
    display->graphics.endFill();
}

// Gravity restarts on each collision, before the early return below, so small blocks trigger it
// too. The area is in whole tiles: a moving 2 x 2 block gives 4 and shakes by 1, while a 1 x 3
// block gives 3 and shakes by 0.5 in torvamicMode and otherwise not at all.
void PuffetBlock::onCol(zarn::BroadcastEvent&) {
    PuffetStage::restartGravity();
    const double area = std::floor((rect().width / tile()) * (rect().height / tile()));
    const double moved = std::abs(trueVector.x) + std::abs(trueVector.y);
    zarn::EventPayload shake;
    if (moved > 0 && area >= 4) {
        shake.amount = 1;
    } else if (Config::torvamicMode) {
        shake.amount = 0.5;
    } else {
        return;
    }
    zarn::EventManager::broadcast(nullptr, "screenshake", shake);
}

zarn::ObjType PuffetBlock::objType() const {
    if (PuffetStage::pistonsMoving()) return _objType;
    return _atRestNow() ? zarn::ObjType::STATIC : _objType;
}

void PuffetBlock::initPos() {
    initX = rect().x;
    initY = rect().y;
    initW = rect().width;
    initH = rect().height;
}

// Needs an earlier initPos: without it the stored rectangle is still 0 by 0 and the block would
// shrink to nothing.
void PuffetBlock::onReset() {
    setRect({initX, initY, initW, initH});
    setX(initX);
    setY(initY);
    if (sprite) {
        sprite->setWidth(initW);
        sprite->setHeight(initH);
    }
}

void PuffetBlock::switchChange() {
    setSwitchState(!switchState());
}

void PuffetBlock::setSwitchState(bool value) {
    _switchState = value;
    // The state is stored before the handler runs, so a handler that reads it sees the new value.
    // The handler runs even for a block outside a world; only the passing on needs one.
    const auto& handler = value ? _switchOn : _switchOff;
    if (handler) handler();
    if (!world) return;
    // Walks a copy, so a handler that adds or removes bodies cannot upset the loop. Each follower
    // passes the state on to its own followers, and the test against this stops a block that
    // targets itself from calling itself again.
    const zarn::BodyList bodies = world->objArray;
    for (const auto& body : bodies) {
        auto* follower = dynamic_cast<PuffetBlock*>(body.get());
        if (follower && follower != this && follower->switchTarget.lock().get() == this)
            follower->setSwitchState(value);
    }
}

void PuffetBlock::setVecX(double v) {
    if (isDead) return;
    // The ranges change before the value is stored, so the new speed meets the cap of its own axis
    // and not a lock left by an earlier slide the other way.
    setVecXrange(blockRange);
    setVecYrange(nullRange);
    zarn::ZarnObj::setVecX(v);
}

void PuffetBlock::setVecY(double v) {
    if (isDead) return;
    setVecYrange(blockRange);
    setVecXrange(nullRange);
    zarn::ZarnObj::setVecY(v);
}

// Keeps the order of the remaining bodies and leaves the given list as it was.
zarn::BodyList PuffetBlock::stripRefFromArray(const zarn::BodyList& list, std::string_view tag) {
    zarn::BodyList kept;
    for (const auto& body : list)
        if (!body->hasRef(tag)) kept.push_back(body);
    return kept;
}

zarn::BodyList PuffetBlock::getAdjacent(std::string_view direction, double distance,
                                        const zarn::RefQuery& query) const {
    if (!world) return {};
    const platform::Rectangle& r = rect();
    const double t = tile();
    const bool horizontal = direction == LEFT || direction == RIGHT;
    if (!horizontal && direction != UP && direction != DOWN) return {};
    // Across the side, the probes lie `distance` beyond it; along it, three per tile.
    const double across = direction == LEFT    ? r.x - distance
                          : direction == RIGHT ? r.x + r.width + distance
                          : direction == UP    ? r.y - distance
                                               : r.y + r.height + distance;
    const double start = horizontal ? r.y : r.x;
    const double length = horizontal ? r.height : r.width;
    thread_local std::vector<platform::Point> probes;
    probes.clear();
    // Each tile is probed at its middle and 1 px inside both ends, which keeps bodies that only
    // touch the corner diagonally out of the result. A 64 px side with 32 px tiles gives offsets
    // 16, 1, 31, 48, 33 and 63.
    for (int k = 0; k < length / t; ++k)
        for (const double along : {k * t + t / 2, k * t + 1, k * t + (t - 1)})
            probes.push_back(horizontal ? platform::Point{across, start + along}
                                        : platform::Point{start + along, across});
    return world->getObjsAtAny(probes, query);
}

// One solid body at a single probe is enough: a block three tiles wide is held by a neighbour
// under just one of its tiles.
bool PuffetBlock::_blockedToward(std::string_view side) const {
    return !getAdjacent(side, 1, SOLID).empty();
}

bool PuffetBlock::_onewayToward(std::string_view side) const {
    return !getAdjacent(side, 1, ONEWAY).empty();
}

// Goes through the overriding setters, which lock the other axis. Y grows downward, so UP is
// negative; an unknown side starts nothing.
void PuffetBlock::_slide(std::string_view side) {
    if (side == LEFT) setVecX(-blockSpeed);
    if (side == RIGHT) setVecX(blockSpeed);
    if (side == UP) setVecY(-blockSpeed);
    if (side == DOWN) setVecY(blockSpeed);
}

bool PuffetBlock::_portalAtCentre() const {
    return world && !world->getObjsAt(midPoint(), PORTAL).empty();
}

void PuffetBlock::_keepToAxis(bool vertical) {
    setVecXrange(vertical ? nullRange : blockRange);
    setVecYrange(vertical ? blockRange : nullRange);
    // The locked axis reads 0 anyway; storing 0 lets the block count as at rest.
    (vertical ? movementVector.x : movementVector.y) = 0;
}

// Rest is tested once, before the loop, so with several arrows held a later slide replaces an
// earlier one. The order is left, right, up, down: with left and down held and both sides open,
// the block slides down.
void PuffetBlock::respondPlayer() {
    if (!_atRestNow()) return;
    for (const int arrow : {37, 39, 38, 40}) {
        const std::string_view side = sideOfArrow(arrow);
        if (PuffetKeyController::keyIsDown(arrow) && (!_blockedToward(side) || _onewayToward(side)))
            _slide(side);
    }
}

void PuffetBlock::respondPlayerReversed() {
    if (!_atRestNow()) return;
    // The codes are swapped in pairs so that the sides still come out as left, right, up, down,
    // which keeps the same precedence as respondPlayer.
    for (const int arrow : {39, 37, 40, 38}) {
        const std::string_view side = opposite(sideOfArrow(arrow));
        if (PuffetKeyController::keyIsDown(arrow) && (!_blockedToward(side) || _onewayToward(side)))
            _slide(side);
    }
}

void PuffetBlock::respondGravity() {
    // A block whose middle lies on a portal is left alone by gravity; the key and string responses
    // have no such test.
    if (!_atRestNow() || _portalAtCentre()) return;
    const std::string_view side = sideOfGravity(PuffetKeyController::currentGravity);
    if (side.empty()) return;
    if (!_blockedToward(side)) {
        _slide(side);
        return;
    }
    // Something solid lies ahead, so the slide starts only if the first one-way block found there
    // lets movers through toward this same side.
    const auto oneways = getAdjacent(side, 1, ONEWAY);
    if (!oneways.empty() && isOneWayOf(*oneways.front(), side)) _slide(side);
}

// With gravity on A, which pulls left, the block slides right. Here a one-way block on that side
// is enough, whichever way it points.
void PuffetBlock::respondGravityReversed() {
    if (!_atRestNow() || _portalAtCentre()) return;
    const std::string_view side = opposite(sideOfGravity(PuffetKeyController::currentGravity));
    if (side.empty()) return;
    if (!_blockedToward(side) || _onewayToward(side)) _slide(side);
}

// Takes the arrow codes 37 to 40. Unlike respondPlayer it makes no exception for one-way blocks:
// anything solid ahead stops the slide from starting.
void PuffetBlock::respondString(int keyCode) {
    const std::string_view side = sideOfArrow(keyCode);
    if (side.empty() || !_atRestNow()) return;
    if (!_blockedToward(side)) _slide(side);
}

void PuffetBlock::respondStringReversed(int keyCode) {
    const std::string_view side = opposite(sideOfArrow(keyCode));
    if (side.empty() || !_atRestNow()) return;
    if (!_blockedToward(side)) _slide(side);
}

void PuffetBlock::initGfx() {
    // Scale and children are reset first, so drawing again starts from an empty display and
    // pictures don't pile up.
    display->scaleX = display->scaleY = 1;
    display->removeChildren();
    sprite = zarn::rendering::Render::getColorSprite(spriteColour, {0, 0, rect().width, rect().height});
}

// This and the four builders below differ only in the layout they hand to BlockArt::draw.
void PuffetBlock::initGfxFill(const std::string& artName, const platform::BitmapData* source) {
    BlockArt::draw(*this, BlockArt::Layout::Fill, artName, source);
}

void PuffetBlock::initGfxPistonVert(const std::string& artName, const platform::BitmapData* source) {
    BlockArt::draw(*this, BlockArt::Layout::PistonVert, artName, source);
}

void PuffetBlock::initGfxPistonHorz(const std::string& artName, const platform::BitmapData* source) {
    BlockArt::draw(*this, BlockArt::Layout::PistonHorz, artName, source);
}

void PuffetBlock::initGfxRect(const std::string& artName, const platform::BitmapData* source) {
    BlockArt::draw(*this, BlockArt::Layout::Rect, artName, source);
}

void PuffetBlock::initGfxRectGlyph(const std::string& artName, const platform::BitmapData* source) {
    BlockArt::draw(*this, BlockArt::Layout::RectGlyph, artName, source);
}

void PuffetBlock::die() {
    // The base call comes first, so that gravity restarts for a level this block has already left.
    zarn::ZarnObj::die();
    PuffetStage::restartGravity();
}

} // namespace puffet
