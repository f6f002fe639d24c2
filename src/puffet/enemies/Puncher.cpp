/*
 * Punches an arm at the character when it moves close by in the fist's row or column. updatePos
 * picks a direction for respondString, which calls _punch: that grows the real rectangle to
 * measure the reach, checks who is hit, then collapses the arm and tweens it out. The tween's end
 * calls respondString with 13, and _retract tweens the arm back. _side and _reach are the shared
 * state: _placeArm derives the rectangle from them, and _drawArm the picture.
 */
#include "puffet/enemies/Puncher.h"

#include "platform/Runtime.h"
#include "puffet/base/ArrowDirection.h"
#include "puffet/base/BlockArt.h"
#include "puffet/base/PuffetStage.h"
#include "zarn2D/rendering/Render.h"

#include <cmath>

namespace puffet::enemies {

namespace {

constexpr int MAX_GROWTH = 5;
constexpr double REACH_TILES = 6; // how near the character must come, corner to corner
// With animTime at 0.2 s the arm stays out 0.2 s, then pulls back in 0.2 * 0.4 = 0.08 s.
constexpr double RETRACTION_SHARE = 0.4;
constexpr int ENTER_KEY = 13;
constexpr const char* REST_ART = "PuncherOpenDown";

double tile() {
    return PuffetStage::_tileWidth;
}

const zarn::ZarnObj* character() {
    const PuffetStage* stage = PuffetStage::instance;
    return stage ? stage->cameraTarget.get() : nullptr;
}

} // namespace

Puncher::Puncher() : PuffetEnemy("puffet.enemies.Puncher") {
    waitBetweenMoves = 10;
    waitTimer = 0;
    for (const char* pose : {"Open", "Closed"})
        for (const ArrowDirection& d : ARROW_DIRECTIONS) {
            const std::string name = std::string("Puncher") + pose + d.word;
            _images[name] = BlockArt::image(name)->bitmapData;
        }
}

void Puncher::initGfx() {
    sprite = std::make_shared<platform::Bitmap>();
    _drawArm(REST_ART);
}

void Puncher::cycle() {
    if (waitTimer > 0) --waitTimer;
}

void Puncher::updatePos() {
    cycle();
    const zarn::ZarnObj* target = character();
    if (waitTimer != 0 || !target || (target->vecX() == 0 && target->vecY() == 0)) return;
    const double t = tile();
    // The rectangle is longer than a tile while the arm is out, so this also keeps a new punch
    // from starting before the old one is back.
    if (rect().width != t || rect().height != t) return;
    const double cx = target->x(), cy = target->y();
    if (std::hypot(x() - cx, y() - cy) >= REACH_TILES * t) return;
    const bool column = std::abs(x() - cx) < t / 2, row = std::abs(y() - cy) < t / 2;
    // With 32-pixel tiles, a character 10 pixels right and 90 below is in the column (10 < 16) but
    // not in the row, so 40 is the one test that holds.
    const std::pair<bool, int> tests[] = {
        {column && cy < y(), 38}, {row && cx < x(), 37}, {column && cy > y(), 40}, {row && cx > x(), 39}};
    for (const auto& [holds, direction] : tests)
        if (holds && !isDead) respondString(direction);
}

void Puncher::respondString(int direction) {
    const ArrowDirection* d = ArrowDirection::ofCode(direction);
    if (d) distanceCount = 0;
    const zarn::ZarnObj* target = character();
    if (!target || !target->collidable) return;
    if (d) {
        _punch(*d);
        if (isDead) return;
    } else if (direction == ENTER_KEY) {
        _retract();
    }
    // A punch passes through onReset, which sets waitBetweenMoves to 2, so the wait after it is 2
    // steps and not the 10 of the constructor.
    waitTimer = waitBetweenMoves;
}

void Puncher::_punch(const ArrowDirection& d) {
    const double t = tile();
    // A punch starts from the home tile.
    _side = &d;
    _reach = 0;
    _placeArm();
    // The probe starts at the rectangle's present edge, so _growOneTile has to place the arm
    // before the next test.
    while (getAdjacent(d.side, t / 4).empty() && distanceCount < MAX_GROWTH) {
        _growOneTile();
        ++distanceCount;
    }
    // A character at the tip gets one more tile, which covers it; another obstacle there adds
    // none. Five clear tiles with nothing beyond give the sixth and longest.
    if (!getAdjacent(d.side, t / 2, "player").empty() || getAdjacent(d.side, t / 2).empty()) _growOneTile();
    refreshAffectList();
    affectCheck();
    if (isDead) return;
    // onReset zeroes _reach and stops the previous tween, so the measured length is saved first
    // and the new tween starts after it.
    const double reach = _reach;
    onReset();
    _side = &d;
    animDir = d.word;
    _tweenReach(reach, animTime, 0, &Puncher::_onExtended);
}

void Puncher::_retract() {
    _tweenReach(0, RETRACTION_SHARE * animTime, animTime, &Puncher::_onRetracted);
}

void Puncher::_growOneTile() {
    _reach += tile();
    _placeArm();
}

// The far edge is computed apart from the corner. A home tile from 96 to 128 with a reach of 64 to
// the left gives left 32, right 128 and a width of 96.
void Puncher::_placeArm() {
    double left = initX, top = initY, right = initX + initW, bottom = initY + initH;
    if (_side) {
        if (_side->dx < 0) left -= _reach;
        if (_side->dx > 0) right += _reach;
        if (_side->dy < 0) top -= _reach;
        if (_side->dy > 0) bottom += _reach;
    }
    setX(left);
    setY(top);
    // The corner lies on a whole pixel; the far edge stays where the home tile's is.
    setRect({rect().x, rect().y, right - rect().x, bottom - rect().y});
}

void Puncher::_tweenReach(double to, double seconds, double delay, void (Puncher::*onComplete)()) {
    PuffetStage* stage = PuffetStage::instance;
    platform::TweenId id = 0;
    if (stage) {
        platform::TweenOptions options;
        options.delay = delay;
        options.onUpdate = [this] { _onArmUpdate(); };
        options.onComplete = [this, onComplete] { (this->*onComplete)(); };
        id = stage->tween(platform::TweenTarget(this, platform::Guard(_alive)), seconds,
                          {platform::TweenProperty::number("reach", _reach, to)}, std::move(options));
    }
    // Without a stage or a tween id the arm jumps to its end and the completion handler runs
    // before this method returns.
    if (id) return;
    _reach = to;
    _onArmUpdate();
    (this->*onComplete)();
}

void Puncher::_onArmUpdate() {
    _placeArm();
    _drawArm("PuncherOpen" + animDir);
}

void Puncher::_onExtended() {
    _placeArm();
    _drawArm("Puncher" + animHit + animDir);
    respondString(ENTER_KEY);
}

void Puncher::_onRetracted() {
    _placeArm();
    _drawArm("Puncher" + animHit + animDir);
}

void Puncher::_drawArm(const std::string& artName) {
    if (!sprite) return;
    const auto found = _images.find(artName);
    if (found == _images.end() || !found->second) return;
    const platform::BitmapData& art = *found->second;
    const double t = tile();
    const bool out = _side && _reach > 0;
    const int w = out ? int(std::ceil(rect().width)) : int(t),
              h = out ? int(std::ceil(rect().height)) : int(t);
    auto picture = std::make_shared<platform::BitmapData>(w, h);
    const auto cell = [&](int column, int row, double at) {
        const bool horizontal = out && _side->dx != 0;
        zarn::rendering::Render::writeBmd(art, {column * t, row * t, t, t}, *picture,
                                          horizontal ? std::floor(at) : 0, horizontal ? 0 : std::floor(at));
    };
    // The middle tiles go down first, so the end tile lands over the last one when the length is
    // no whole number of tiles. At 70 pixels with 32-pixel tiles, the middle is drawn at 32, the
    // start at 0 and the end at 38.
    if (!out) {
        cell(0, 0, 0);
    } else if (_side->dx != 0) {
        for (double at = t; at < w - t; at += t)
            cell(2, 0, at);
        cell(1, 0, 0);
        cell(3, 0, w - t);
    } else {
        for (double at = t; at < h - t; at += t)
            cell(0, 2, at);
        cell(0, 1, 0);
        cell(0, 3, h - t);
    }
    sprite->bitmapData = picture;
}

void Puncher::onReset() {
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->tweens.killTweensOf(this);
    display->graphics.clear();
    _reach = 0;
    PuffetBlock::onReset();
    _drawArm(REST_ART);
    waitBetweenMoves = 2;
    waitTimer = 0;
}

void Puncher::die() {
    if (isDead) return;
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->tweens.killTweensOf(this);
    // The tweens are guarded by this owner, so it is released along with them, before the pictures
    // their handlers draw from are disposed.
    _alive.reset();
    if (sprite && sprite->bitmapData) {
        sprite->bitmapData->dispose();
        sprite->bitmapData = nullptr;
    }
    for (auto& [name, image] : _images)
        if (image) image->dispose();
    _images.clear();
    PuffetEnemy::die();
}

} // namespace puffet::enemies
