/*
 * Moves a partner block against the arrow keys, chooses its single-frame picture and runs its
 * meeting and its death. Each updatePos reads the arrows first, then runs the base step, then
 * picks the frame from the velocity that is left. Key slides pass through the overridden setVecX
 * and setVecY, which refuse while PuffetStage::_puffetsMoving is not 0; stopping and slowing the
 * block call a base class version to get past that gate. a_player doubles as the state: once die
 * sets it to "die", updateFace runs only the death branch, which ends in dieForReal.
 */
#include "puffet/players/PlayerReversed.h"

#include "puffet/Config.h"
#include "puffet/Sfx.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/base/PuffetStageDemoFinal.h"
#include "puffet/players/Player.h"
#include "puffet/players/SingleFrameFace.h"

#include <algorithm>
#include <cmath>

namespace puffet::players {

namespace {

constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
constexpr double DEATH_END = 6;
constexpr const char* FRAMES = "newPlayers/vaviz_"; // both partners show the teal twin's frames

bool held(int key) {
    return PuffetKeyController::keyIsDown(key);
}

} // namespace

PlayerReversed::PlayerReversed(std::string className) : PuffetBlock(std::move(className)) {
    _objType = zarn::ObjType::DYNAMIC;
    addRef("physobj");
    addRef("player");
    addAffector("player", [this](zarn::ZarnObj& body) { playerHit(body); });
}

void PlayerReversed::initGfx() {
    PuffetBlock::initGfx();
    if (sprite)
        SingleFrameFace::redraw(SingleFrameFace::frameName(FRAMES, "down", "Stand", "S"), "down", spriteName,
                                *sprite);
}

void PlayerReversed::updatePos() {
    respondPlayerReversed();
    PuffetBlock::updatePos();
    updateFace();
}

void PlayerReversed::_startSlide(bool vertical, double speed) {
    if (vertical)
        setVecY(speed);
    else
        setVecX(speed);
    // The gate may have refused the speed, so the velocity is read back: a block left at rest
    // keeps its pose.
    if (vecX() != 0 || vecY() != 0) action = "1";
}

void PlayerReversed::_slideForHeld(std::initializer_list<KeySlide> slides, bool arrows) {
    if (!_atRestNow()) return;
    for (const KeySlide& slide : slides) {
        if (!held(slide.key)) continue;
        // Stored before the gate is asked, so a refused press also changes the side that standing
        // tries second.
        if (arrows) lastPlayerMove = slide.key;
        _startSlide(slide.vertical, slide.sign * blockSpeed);
    }
}

void PlayerReversed::respondPlayerReversed() {
    // With blockSpeed 8, LEFT gives vecX +8 and UP gives vecY +8.
    _slideForHeld({{LEFT, false, 1}, {RIGHT, false, -1}, {UP, true, 1}, {DOWN, true, -1}}, true);
}

void PlayerReversed::respondGravity() {
    _slideForHeld({{Config::gameKey_A, false, -1},
                   {Config::gameKey_D, false, 1},
                   {Config::gameKey_W, true, -1},
                   {Config::gameKey_S, true, 1}},
                  false);
}

void PlayerReversed::setVecX(double v) {
    if (PuffetStage::_puffetsMoving == 0) PuffetBlock::setVecX(v);
}

void PlayerReversed::setVecY(double v) {
    if (PuffetStage::_puffetsMoving == 0) PuffetBlock::setVecY(v);
}

void PlayerReversed::updateFace_standing() {
    action = "Stand";
    SingleFrameFace::Standing kept{a_player, a_gravity};
    // The old side and gravity go in, so they stay on show when nothing supports the block; it
    // then falls by the held gravity key.
    kept = SingleFrameFace::standing(*this, sticksTo, PuffetStage::lastKey, lastPlayerMove, kept);
    a_player = kept.side;
    a_gravity = kept.gravity;
    if (!kept.supported) respondGravity();
}

void PlayerReversed::updateFace_falling() {
    a_player = SingleFrameFace::sideOfMotion(vecX(), vecY(), dir);
}

// From 1, each frame adds 0.2 and the whole part names the pose, "1" to "5", so the run to 6 takes
// about 25 frames.
void PlayerReversed::updateFace_dieing() {
    const double before = hitSpriteAdd;
    hitSpriteAdd = std::min(hitSpriteAdd + 0.2, DEATH_END);
    if (hitSpriteAdd >= DEATH_END) {
        // The sum stays clamped at 6, so only the frame that reaches it orders dieForReal.
        if (before >= DEATH_END) return;
        zarn::ZarnObj::setVecX(0);
        zarn::ZarnObj::setVecY(0);
        if (PuffetStage* stage = PuffetStage::instance) stage->setTimeout(100, [this] { dieForReal(); });
        return;
    }
    action = std::to_string(int(std::floor(hitSpriteAdd)));
    if (vecX() != 0) zarn::ZarnObj::setVecX(vecX() * 0.6);
    if (vecY() != 0) zarn::ZarnObj::setVecY(vecY() * 0.6);
}

void PlayerReversed::updateFace() {
    if (a_player != "die") {
        if (std::fabs(vecX()) + std::fabs(vecY()) > 0)
            updateFace_falling();
        else
            updateFace_standing();
    } else {
        updateFace_dieing();
    }
    newSpriteName = SingleFrameFace::frameName(FRAMES, a_player, action, a_gravity);
    if (sprite) SingleFrameFace::redraw(newSpriteName, a_player, spriteName, *sprite);
}

void PlayerReversed::playerHit(zarn::ZarnObj& body) {
    auto* character = dynamic_cast<Player*>(&body);
    if (!character) return;
    // Removed first, so that one meeting wins only once.
    removeAffector("player");
    PuffetBlock::setVecX(0);
    PuffetBlock::setVecY(0);
    character->setVecX(0);
    character->setVecY(0);
    // An ordinary stage has no hug to show: the meeting is a plain win there.
    if (auto* finalStage = dynamic_cast<PuffetStageDemoFinal*>(PuffetStage::instance)) finalStage->addHug();
    character->win();
    die();
}

void PlayerReversed::onCol(zarn::BroadcastEvent&) {}

void PlayerReversed::die() {
    // collidable falls here, so a second call neither replays the sound nor restarts the
    // animation; PuffetBlock::die waits for dieForReal.
    if (!collidable) return;
    Sfx::playSound("puffet_dies");
    a_player = "die";
    hitSpriteAdd = 1;
    collidable = false;
    _colType = zarn::ColType::FIELD;
}

void PlayerReversed::dieForReal() {
    PuffetBlock::die();
    PuffetStage* stage = PuffetStage::instance;
    if (!PuffetStage::core || !stage) return;
    // The losing play-out restarts the level; the partner asks for nothing more, so it restarts once.
    stage->pause();
    stage->playOut(false);
}

} // namespace puffet::players
