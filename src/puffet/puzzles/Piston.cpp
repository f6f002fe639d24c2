/*
 * Slides a bar between its rest rectangle and the tile beyond its base side. Showing and hiding
 * each build a target pose of window, picture offset and body rectangle, and _moveTo either tweens
 * to it or applies it at once. Both routes go through _onUpdate and then a completion handler,
 * which lowers the shared moving flag and restarts gravity. initPos must come first, since the
 * targets are computed from the rest rectangle it records.
 */
#include "puffet/puzzles/Piston.h"

#include "platform/Runtime.h"
#include "puffet/base/PuffetStage.h"

#include <cmath>

namespace puffet::puzzles {

namespace {

// How much of a retracted piston's head stays in sight, pixels.
constexpr double HEAD_SHOWN = 5;

bool hasArea(const platform::Rectangle& r) {
    return r.width != 0 && r.height != 0;
}

} // namespace

Piston::Piston() : PuffetBlock("puffet.puzzles.Piston"), _baseSide("RIGHT"), _hasWindow(false) {
    addRef("solid");
    collidable = false;
    _switchOn = [this] { show(); };
    _switchOff = [this] { hide(); };
}

Piston::Piston(std::string className, std::string baseSide, const std::string& artName)
    : PuffetBlock(std::move(className)), _baseSide(std::move(baseSide)), _hasWindow(true) {
    addRef("solid");
    collidable = false;
    spriteName = artName;
    _switchOn = [this] { show(); };
    _switchOff = [this] { hide(); };
}

// The rectangle, and so x(), is unchanged by this; only the picture lands on a whole pixel.
void Piston::setX(double v) {
    display->x = std::round(v);
}

void Piston::setY(double v) {
    display->y = std::round(v);
}

zarn::ObjType Piston::objType() const {
    return hasArea(rect()) ? zarn::ObjType::STATIC : zarn::ObjType::FIELD;
}

zarn::ColType Piston::colType() const {
    return hasArea(rect()) ? zarn::ColType::STICKY : zarn::ColType::FIELD;
}

void Piston::initGfx() {
    if (!_hasWindow) {
        PuffetBlock::initGfx();
        return;
    }
    if (_baseSide == "UP" || _baseSide == "DOWN")
        initGfxPistonVert(spriteName);
    else
        initGfxPistonHorz(spriteName);
    // The window starts over the whole picture, in picture coordinates, so its corner is 0, 0
    // wherever the piston stands.
    pistonRect = {0, 0, rect().width, rect().height};
    sprite->scrollRect = pistonRect;
}

void Piston::initPos() {
    PuffetBlock::initPos();
    // The targets need the rest position and size, so this has to follow the base call.
    hide(0);
}

void Piston::hide(double duration) {
    _hideToward(_baseSide, duration);
}

void Piston::hideLeft(double duration) {
    _hideToward("LEFT", duration);
}

void Piston::hideRight(double duration) {
    _hideToward("RIGHT", duration);
}

void Piston::hideUp(double duration) {
    _hideToward("UP", duration);
}

void Piston::hideDown(double duration) {
    _hideToward("DOWN", duration);
}

Piston::Pose Piston::_pose() const {
    return {pistonRect, _offset, rect()};
}

void Piston::_hideToward(const std::string& side, double duration) {
    const double t = PuffetStage::_tileWidth;
    // Across the axis of the move everything stays where it is.
    Pose target = _pose();
    // With a tile of 20 and a rest rectangle at x 100, 60 wide: the window moves to 55, the offset
    // to 20 and the rectangle to x 80, width 20. Picture columns 55 to 60 then show at 80 + 20 =
    // 100, just inside the rest rectangle's left end.
    if (side == "LEFT") {
        target.window.x = initW - HEAD_SHOWN;
        target.offset.x = t;
        target.rect.x = initX - t;
        target.rect.width = t;
    } else if (side == "RIGHT") {
        // The same bar going right: the rectangle moves to x 160, the offset to -60 and the window
        // to -55, so picture columns 0 to 5 show at 160 - 60 + 55 = 155, the last 5 pixels of the
        // rest rectangle.
        target.window.x = -(initW - HEAD_SHOWN);
        target.offset.x = -initW;
        target.rect.x = initX + initW;
        target.rect.width = t;
    } else if (side == "UP") {
        target.window.y = initH - HEAD_SHOWN;
        target.offset.y = t;
        target.rect.y = initY - t;
        target.rect.height = t;
    } else if (side == "DOWN") {
        target.window.y = -(initH - HEAD_SHOWN);
        target.offset.y = -initH;
        target.rect.y = initY + initH;
        target.rect.height = t;
    } else {
        // An unknown side returns before the moving flag is raised, so nothing is left to lower
        // it.
        return;
    }
    _moveTo(target, duration, &Piston::_onCompleteHide);
}

void Piston::show(double duration) {
    // The whole picture, no offset and the rest rectangle, whichever side it was hidden toward.
    _moveTo({{0, 0, initW, initH}, {0, 0}, {initX, initY, initW, initH}}, duration, &Piston::_onCompleteShow);
}

void Piston::_moveTo(const Pose& target, double duration, void (Piston::*onComplete)()) {
    // While the flag is up, resting movable bodies keep their dynamic kind, so the bar pushes them.
    PuffetStage::setPistonsMoving(true);
    platform::Runtime* runtime = platform::Runtime::current();
    // Two moves would write the same fields. The new one starts from the current values, so a
    // reversal midway does not jump.
    if (runtime) runtime->tweens.killTweensOf(this);
    PuffetStage* stage = PuffetStage::instance;
    if (duration > 0 && runtime && stage && !stage->ended()) {
        using platform::TweenProperty;
        platform::TweenOptions options;
        options.onUpdate = [this] { _onUpdate(); };
        options.onComplete = [this, onComplete] { (this->*onComplete)(); };
        stage->tween(platform::TweenTarget(this, platform::Guard(_alive)), duration,
                     {TweenProperty::number("windowX", pistonRect.x, target.window.x),
                      TweenProperty::number("windowY", pistonRect.y, target.window.y),
                      TweenProperty::number("offsetX", _offset.x, target.offset.x),
                      TweenProperty::number("offsetY", _offset.y, target.offset.y),
                      TweenProperty::number("rectX", _rect.x, target.rect.x),
                      TweenProperty::number("rectY", _rect.y, target.rect.y),
                      TweenProperty::number("rectWidth", _rect.width, target.rect.width),
                      TweenProperty::number("rectHeight", _rect.height, target.rect.height)},
                     std::move(options));
        return;
    }
    // The same handlers run as at the end of a tween, and in this order: _onUpdate makes the
    // piston collidable, and only then may _onCompleteHide switch that off.
    pistonRect = target.window;
    _offset = target.offset;
    setRect(target.rect);
    _onUpdate();
    (this->*onComplete)();
}

void Piston::_onUpdate() {
    // A retracting piston also stays collidable until its move ends.
    collidable = true;
    if (sprite) {
        if (_hasWindow) sprite->scrollRect = pistonRect;
        sprite->x = _offset.x;
        sprite->y = _offset.y;
    }
    PuffetBlock::updatePos();
}

void Piston::_onCompleteHide() {
    collidable = false;
    // The flag goes down before gravity restarts, so bodies settle under the ordinary resting
    // rule.
    PuffetStage::setPistonsMoving(false);
    PuffetStage::restartGravity();
}

// Leaves collidable as _onUpdate set it, so an extended piston stays solid.
void Piston::_onCompleteShow() {
    PuffetStage::setPistonsMoving(false);
    PuffetStage::restartGravity();
}

} // namespace puffet::puzzles
