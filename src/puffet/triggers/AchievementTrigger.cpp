/*
 * Runs a pickup from touch to removal. The first touch by a player drops the affector, records the
 * achievement and starts a frame listener, which fades the picture and then hands over to die(). A
 * nonzero _fade means the listener is registered; the end of the fade and the destructor both
 * clear it through _stopFade().
 */
#include "puffet/triggers/AchievementTrigger.h"

#include "platform/Random.h"
#include "platform/Runtime.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/base/LevelHost.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/players/Player.h"

namespace puffet::triggers {

namespace {

constexpr double FADE_PER_FRAME = 0.25;

} // namespace

AchievementTrigger::AchievementTrigger(const std::string& achievement)
    : AchievementTrigger("puffet.triggers.AchievementTrigger", achievement) {}

AchievementTrigger::AchievementTrigger(std::string className, const PlayerSkin& worldSkin, std::string art)
    : AchievementTrigger(std::move(className), worldSkin.unlockedBy) {
    spriteName = std::move(art);
    // Only the address is kept, so the skin must outlive the trigger.
    skin = &worldSkin;
}

AchievementTrigger::AchievementTrigger(std::string className, const std::string& achievement)
    : PuffetBlock(std::move(className)), achievementName(achievement) {
    _shapeType = zarn::ShapeType::BOX;
    _objType = zarn::ObjType::FIELD;
    _colType = zarn::ColType::FIELD;
    bounciness = 0;
    friction = 1;
    addRef("achievementtrigger");
    addRef("background");
    addAffector("player", [this](zarn::ZarnObj& body) { _player(body); });
}

AchievementTrigger::~AchievementTrigger() {
    // A copy carries the same listener id, so stopping the fade for it would cut off its
    // original's.
    if (!_isCopy) _stopFade();
}

void AchievementTrigger::initGfx() {
    initGfxFill(spriteName);
    if (achievementName.empty() || !SaveKeyScheme::isSet(achievementName)) return;
    display->alpha = 0;
    display->visible = false;
    collidable = false;
}

void AchievementTrigger::_player(zarn::ZarnObj& body) {
    // Only the character collects, never a mirrored partner.
    if (!dynamic_cast<players::Player*>(&body)) return;
    // The bodies can overlap for many steps; with the affector gone, only the first one counts.
    removeAffector("player");
    taken = true;
    // Stored now, not when the fade ends: the level may be torn down before that.
    if (!achievementName.empty() && PuffetStage::core) PuffetStage::core->setAchievement(achievementName);
    auto* runtime = platform::Runtime::current();
    if (runtime && !_fade)
        _fade = runtime->addFrameListener(
            _alive, [this] { alphaLess(); }, PuffetStage::instance ? &PuffetStage::instance->tasks : nullptr);
    if (!skin) return;
    // The pair is set before the sprite update, which goes to the camera's target rather than to
    // the body that touched.
    LevelHost::playerSpriteNames = {skin->pair[0], skin->pair[1]};
    PuffetStage* stage = PuffetStage::instance;
    if (auto* player = stage ? dynamic_cast<players::Player*>(stage->cameraTarget.get()) : nullptr)
        player->updatePlayerSprite();
}

// From an alpha of 1 the steps give 0.75, 0.5, 0.25 and 0, and the fourth ends the fade.
void AchievementTrigger::alphaLess() {
    display->alpha -= FADE_PER_FRAME;
    if (display->alpha > 0) return;
    _stopFade();
    die();
}

void AchievementTrigger::die() {
    movementVector = {0, 0};
    isDead = true;
    // Reported before the move, while the trigger still stands where it was taken.
    if (PuffetStage::instance) PuffetStage::instance->onCollectSpecial(*this);
    auto& random = platform::Random::gameplay();
    setX(-(10000 + random.next() * 10000));
    setY(-(10000 + random.next() * 10000));
    movementVector = {0, 0};
    display->visible = false;
}

void AchievementTrigger::_stopFade() {
    if (!_fade) return;
    if (auto* runtime = platform::Runtime::current()) runtime->removeFrameListener(_fade);
    _fade = 0;
}

} // namespace puffet::triggers
