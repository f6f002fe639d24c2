/*
 * Runs an egg from touch to collection and back. A touch counts it and starts a frame listener,
 * whose steps lower the alpha until die() tells the stage and moves the egg away. restoreStar()
 * arms the touch again, ends a fade still running and takes the count back.
 */
#include "puffet/puzzles/Star.h"

#include "platform/Random.h"
#include "platform/Runtime.h"
#include "puffet/Sfx.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/players/Player.h"
#include "puffet/puzzles/StarSprite.h"

namespace puffet::puzzles {

Star::Star() : PuffetBlock("puffet.puzzles.Star") {
    _shapeType = zarn::ShapeType::BOX;
    _objType = zarn::ObjType::FIELD;
    _colType = zarn::ColType::FIELD;
    bounciness = 0;
    friction = 1;
    addRef("background");
    _armPickup();
    ++starsInLevel;
}

Star::~Star() {
    if (!_isCopy) _stopFade();
}

void Star::initGfx() {
    sprite = std::make_shared<StarSprite>();
}

void Star::_armPickup() {
    removeAffector("player"); // never armed twice
    addAffector("player", [this](zarn::ZarnObj& body) { _player(body); });
}

void Star::_player(zarn::ZarnObj& body) {
    // Only the character collects, never a mirrored partner.
    if (!body.collidable || !dynamic_cast<players::Player*>(&body)) return;
    // Disarmed before the fade starts, so that touches during the remaining frames do not count
    // the egg again.
    removeAffector("player");
    ++starsCollected;
    auto* runtime = platform::Runtime::current();
    if (runtime && !_fade)
        _fade = runtime->addFrameListener(
            _alive, [this] { alphaLess(); }, PuffetStage::instance ? &PuffetStage::instance->tasks : nullptr);
}

void Star::alphaLess() {
    // From 1 the steps give 0.75, 0.5, 0.25 and 0, and the fourth one ends the fade.
    display->alpha -= 0.25;
    if (display->alpha > 0) return;
    _stopFade();
    die();
}

void Star::die() {
    if (PuffetStage::instance) PuffetStage::instance->onCollect(*this);
    Sfx::playSound("btn_down");
    movementVector = {0, 0};
    isDead = true;
    auto& random = platform::Random::gameplay();
    setX(-(10000 + random.next() * 10000));
    setY(-(10000 + random.next() * 10000));
    movementVector = {0, 0};
    display->visible = false;
}

// The count drops unconditionally, so this must be called only for an egg already counted.
void Star::restoreStar() {
    auto* stage = PuffetStage::instance;
    if (stage && stage->cameraTarget)
        if (auto* player = dynamic_cast<players::Player*>(stage->cameraTarget.get())) {
            stage->clearTimeout(player->allowDoorInt);
            player->allowDoorInt = 0;
        }
    _armPickup();
    // An egg rewound in mid-fade would otherwise go on to die().
    _stopFade();
    --starsCollected;
}

void Star::_stopFade() {
    if (!_fade) return;
    if (auto* runtime = platform::Runtime::current()) runtime->removeFrameListener(_fade);
    _fade = 0;
}

} // namespace puffet::puzzles
