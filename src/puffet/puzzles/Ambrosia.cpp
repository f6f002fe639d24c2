#include "puffet/puzzles/Ambrosia.h"

#include "platform/Runtime.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/players/Player.h"

namespace puffet::puzzles {

Ambrosia::Ambrosia() : PuffetBlock("puffet.puzzles.Ambrosia") {
    _shapeType = zarn::ShapeType::BOX;
    _objType = zarn::ObjType::FIELD;
    _colType = zarn::ColType::FIELD;
    addRef("background");
    _arm();
}

Ambrosia::~Ambrosia() {
    if (!_isCopy) _stopFade();
}

void Ambrosia::_arm() {
    removeAffector("player"); // never armed twice
    addAffector("player", [this](zarn::ZarnObj& body) { _player(body); });
}

void Ambrosia::_player(zarn::ZarnObj& body) {
    // Only the character collects, never a mirrored partner.
    if (!dynamic_cast<players::Player*>(&body)) return;
    removeAffector("player");
    auto* runtime = platform::Runtime::current();
    PuffetStage* stage = PuffetStage::instance;
    if (runtime && !_fade)
        _fade = runtime->addFrameListener(
            _alive, [this] { alphaLess(); }, stage ? &stage->tasks : nullptr);
    PuffetStage::_puffetInvincibleOff = PuffetStage::_puffetMoves + MOVES;
    // A second piece taken while the first still works only moves the end; the tag is held once.
    if (stage && stage->cameraTarget && !stage->cameraTarget->hasRef("invincible"))
        stage->cameraTarget->addRef("invincible");
}

void Ambrosia::alphaLess() {
    display->alpha -= FADE;
    if (display->alpha > 0) return;
    _stopFade();
    isDead = true;
}

void Ambrosia::reset() {
    display->alpha = 1;
    _arm();
}

void Ambrosia::_stopFade() {
    if (!_fade) return;
    if (auto* runtime = platform::Runtime::current()) runtime->removeFrameListener(_fade);
    _fade = 0;
}

} // namespace puffet::puzzles
