/*
 * Runs a cycle of watching, crouching and leaping. updatePos chooses dirToMove while the character
 * slides in line, move spends it, and respondStringTweened makes the leap: the body moves first
 * and the picture then glides after it. The same leap serves as the fall when nothing supports the
 * chaser. Death has two stages, and between the blow and dieForReal a false collidable marks the
 * chaser as dying.
 */
#include "puffet/enemies/Chaser.h"

#include "platform/Easing.h"
#include "platform/Runtime.h"
#include "puffet/base/ArrowDirection.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/sprites/ChaserSprite.h"
#include "puffet/sprites/LandingSequence.h"

#include <cmath>

namespace puffet::enemies {

namespace {

constexpr double SIGHT_TILES = 12;
constexpr int DEATH_MS = 800;

double tile() {
    return PuffetStage::_tileWidth;
}

bool moving(const zarn::ZarnObj& body) {
    return body.vecX() != 0 || body.vecY() != 0;
}

} // namespace

Chaser::Chaser(int direction) : PuffetEnemy("puffet.enemies.Chaser") {
    _diesByLasers();
    const ArrowDirection* d = ArrowDirection::ofCode(direction);
    animDir = d ? d->word : "Down";
}

std::shared_ptr<sprites::ChaserSprite> Chaser::chaserSprite() const {
    return std::dynamic_pointer_cast<sprites::ChaserSprite>(sprite);
}

void Chaser::initGfx() {
    auto picture = std::make_shared<sprites::ChaserSprite>();
    picture->playSequenceAndStop("stand" + animDir);
    sprite = picture;
}

void Chaser::updatePos() {
    const PuffetStage* stage = PuffetStage::instance;
    const zarn::ZarnObj* character = stage ? stage->cameraTarget.get() : nullptr;
    // A choice already made is kept: until move clears dirToMove, the chaser stays set on that way
    // even if the character leaves the line.
    if (dirToMove == 0 && character && moving(*character) && !moving(*this)) {
        const double cx = character->x(), cy = character->y();
        if (std::hypot(x() - cx, y() - cy) < SIGHT_TILES * tile()) {
            const double t = tile();
            // The tests can overlap, and the last match wins. With the character half a tile right
            // and half a tile up, the first sets 38 and the fourth replaces it with 39.
            if (std::abs(x() - cx) < t && cy < y()) dirToMove = 38;
            if (std::abs(y() - cy) < t && cx < x()) dirToMove = 37;
            if (std::abs(x() - cx) < t && cy > y()) dirToMove = 40;
            if (std::abs(y() - cy) < t && cx > x()) dirToMove = 39;
        }
    }
    // Repeated on each update while a leap is pending; the crouch uses the picture's present
    // facing, not the way chosen.
    if (dirToMove != 0) crouchBeforeJump();
    const auto picture = chaserSprite();
    if (picture && !_standsAgainst({"DOWN", "RIGHT", "UP", "LEFT"}, false))
        if (const ArrowDirection* fall = ArrowDirection::ofWord(picture->dir))
            respondStringTweened(fall->code);
    // A dying chaser already has its death coming; outside the level it need not earn it again.
    if (collidable) PuffetEnemy::updatePos();
}

void Chaser::crouchBeforeJump() {
    if (const auto picture = chaserSprite()) picture->playSequenceAndStop("crouch" + picture->dir);
}

void Chaser::move(zarn::BroadcastEvent& /*message*/) {
    if (isDead || moving(*this) || dirToMove == 0) return;
    const int direction = dirToMove;
    // Cleared before the leap, so one choice gives one leap and the next needs a new sighting.
    dirToMove = 0;
    respondStringTweened(direction);
}

// Sends plain moves through the leap as well, so both entry points keep the picture and body in
// step.
void Chaser::respondString(int direction) {
    respondStringTweened(direction);
}

void Chaser::respondStringTweened(int direction) {
    const ArrowDirection* d = ArrowDirection::ofCode(direction);
    if (!d || moving(*this)) return;
    const auto picture = chaserSprite();
    platform::Runtime* runtime = platform::Runtime::current();
    // A glide still running from the last jump ends first, so the picture's home is its own place.
    if (picture && runtime) runtime->tweens.killTweensOf(picture.get(), true);
    const double t = tile();
    const int tiles = _leap(*d);
    int travelled = tiles;
    // One more tile onto a character, or into the open.
    if (!isDead && (!getAdjacent(d->side, t / 2, "player").empty() || getAdjacent(d->side, t / 2).empty())) {
        // This step comes on top of what _leap returned, so travelled can be one more than tiles.
        setX(x() + d->dx * t);
        setY(y() + d->dy * t);
        ++travelled;
    }
    animDir = d->word;
    if (!picture) return;
    picture->dir = d->word;
    const bool dying = !collidable;
    picture->playSequenceAndStop((dying ? "die" : "move") + std::string(d->word));
    // The leaping frames are two tiles long and trail behind the body, so leaps right and down draw
    // them a tile back.
    const double drawX = d->dx > 0 ? -t : 0, drawY = d->dy > 0 ? -t : 0;
    // The body is already at its goal, so the picture starts back by the distance covered. After 3
    // tiles to the right it glides from -4t to -t; after 3 to the left, from 3t to 0.
    picture->x = drawX - d->dx * t * travelled;
    picture->y = drawY - d->dy * t * travelled;
    const std::string landing = std::string("land") + d->word;
    // The weak pointer keeps a pending glide from holding the picture alive, and a dying chaser
    // stays in its death sequence instead of landing.
    const auto land = [weak = std::weak_ptr(picture), dying, landing] {
        const auto p = weak.lock();
        if (p && !dying) p->playSequenceAndStop(landing);
    };
    platform::TweenOptions options;
    options.ease = platform::ease::cubicIn;
    options.onComplete = land;
    // The extra tile adds distance but no time: with tiles 3 and travelled 4, the glide lasts 3 *
    // tweenSpeed, or twice that while dying.
    const double seconds = tweenSpeed * tiles * (dying ? 2 : 1);
    PuffetStage* stage = PuffetStage::instance;
    const platform::TweenId glide =
        stage ? stage->tween(picture, seconds,
                             {platform::TweenProperty::number("x", picture->x, drawX),
                              platform::TweenProperty::number("y", picture->y, drawY)},
                             std::move(options))
              : 0;
    if (glide) return;
    // Without a glide nothing would call land later, so the picture is put at its resting place
    // and lands now.
    picture->x = drawX;
    picture->y = drawY;
    land();
}

void Chaser::onCol(zarn::BroadcastEvent& /*message*/) {
    const auto picture = chaserSprite();
    if (!picture) return;
    picture->playSequenceAndStop(collidable ? sprites::landingSequence(PuffetKeyController::currentGravity)
                                            : "die");
}

void Chaser::die() {
    // Testing collidable makes a second blow during the delay do nothing, so only one timer is
    // started.
    if (!collidable || !sprite || isDead) return;
    collidable = false;
    _colType = zarn::ColType::FIELD;
    PuffetStage* stage = PuffetStage::instance;
    // If no timer can be started, the death happens at once rather than being lost.
    if (!stage || !stage->setTimeout(DEATH_MS, [this] { dieForReal(); })) dieForReal();
}

void Chaser::dieForReal() {
    // The qualified call goes past the override above, whose collidable test would return early
    // here.
    PuffetEnemy::die();
}

void Chaser::onReset() {
    setRect({initX, initY, initW, initH});
    setX(initX);
    setY(initY);
    // The picture's frames differ in size, so it keeps its own scale; a glide of the jump before the
    // rewind ends where it is.
    if (platform::Runtime* runtime = platform::Runtime::current(); runtime && sprite)
        runtime->tweens.killTweensOf(sprite.get());
    findWall();
}

void Chaser::findWall() {
    const auto picture = chaserSprite();
    // The order decides in a corner: with both a floor and a right wall in reach, it faces down.
    // With no neighbour the facing stays as it was.
    for (const char* side : {"DOWN", "RIGHT", "LEFT", "UP"}) {
        if (getAdjacent(side, rect().width / 2, sticksTo).empty()) continue;
        if (picture) {
            picture->dir = ArrowDirection::ofSide(side)->word;
            picture->playSequenceAndStop("stand" + picture->dir);
        }
        return;
    }
}

} // namespace puffet::enemies
