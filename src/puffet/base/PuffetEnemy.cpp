/*
 * Runs an enemy's turns, its contacts and its death. The constructor wires the collision affectors
 * and the "playerhit" listener; that event reaches move(), which takes a direction from the cycle
 * and hands it to respondString() for a slide. respondStringTweened() instead puts the body at its
 * end at once and lets the picture catch up. updatePos() advances the body, then sets the facing
 * and checks the level's edges. The kill paths end in die(), which leaves the event bus before the
 * base class finishes.
 */
#include "puffet/base/PuffetEnemy.h"

#include "platform/Runtime.h"
#include "puffet/Sfx.h"
#include "puffet/base/ArrowDirection.h"
#include "puffet/base/LevelHost.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/players/Player.h"
#include "puffet/puzzles/Star.h"
#include "puffet/sprites/PlayerSprite.h"
#include "zarn2D/events/EventManager.h"

namespace puffet {

namespace {

constexpr int MAX_JUMP_TILES = 50;
constexpr double HEARING_TILES = 10;

double tile() {
    return PuffetStage::_tileWidth;
}

std::shared_ptr<sprites::PlayerSprite> characterSprite(const zarn::ZarnObj& body) {
    return std::dynamic_pointer_cast<sprites::PlayerSprite>(body.sprite);
}

void setAchievement(const std::string& id) {
    if (PuffetStage::core) PuffetStage::core->setAchievement(id);
}

// Built anew for listening and for unlistening, so both calls must name the same object and
// method; change the bound method here and both follow.
zarn::EventHandler playerHitHandler(PuffetEnemy* enemy) {
    return zarn::EventHandler::bind(enemy, &PuffetEnemy::move);
}

} // namespace

PuffetEnemy::PuffetEnemy(std::string className) : PuffetBlock(std::move(className)) {
    _objType = zarn::ObjType::DYNAMIC;
    addAffector("player", [this](zarn::ZarnObj& body) { killPlayer(body); });
    addAffector("invincibleblock", [this](zarn::ZarnObj& body) { killThis(body); });
    addRef("solid");
    addRef("enemy");
    spriteName = "Jumper";
    movementVector = {0, 0};
    zarn::EventManager::listen(nullptr, "playerhit", playerHitHandler(this));
}

PuffetEnemy::~PuffetEnemy() {
    if (!_isCopy) zarn::EventManager::stopListen(nullptr, "playerhit", playerHitHandler(this));
}

void PuffetEnemy::initGfx() {
    auto picture = std::make_shared<sprites::PlayerSprite>(spriteName);
    picture->owner = this;
    sprite = picture;
}

void PuffetEnemy::killPlayer(zarn::ZarnObj& player) {
    // Without "invincible" only the character dies and the enemy plays on. Otherwise the affector
    // goes first, so a further contact cannot count the same enemy twice.
    if (!player.hasRef("invincible")) {
        player.die();
        return;
    }
    removeAffector("player");
    ++enemiesKilled;
    die();
}

void PuffetEnemy::killThis(zarn::ZarnObj& /*killer*/) {
    removeAffector("player");
    removeAffector("invincibleblock");
    removeAffector("laser");
    die();
}

void PuffetEnemy::killByLaser(zarn::ZarnObj& laser) {
    setAchievement("KILL_AN_ENEMY_WITH_A_LASER");
    killThis(laser);
}

void PuffetEnemy::die() {
    // Several causes can meet in one frame, such as a laser and the level's edge; only the first
    // gets past this test.
    if (isDead) return;
    zarn::EventManager::remove(this);
    zarn::EventManager::stopListen(nullptr, "playerhit", playerHitHandler(this));
    PuffetBlock::die();
}

void PuffetEnemy::cycle() {
    if (dirArray.empty()) return;
    waitTimer = waitBetweenMoves;
    // The index is wrapped when read, not when advanced. With two entries it goes 0, 1, then
    // stands at 2 until the next call turns it back to 0, which also covers a cycle that was
    // shortened meanwhile.
    if (dirArrayCurrent >= int(dirArray.size()) || dirArrayCurrent < 0) dirArrayCurrent = 0;
    dirCurrent = dirArray[size_t(dirArrayCurrent)];
    if (PuffetStage::instance) PuffetStage::instance->tapLastKey();
    ++dirArrayCurrent;
}

void PuffetEnemy::onCol(zarn::BroadcastEvent& /*message*/) {
    if (_nearCharacter()) Sfx::playSound("enemy_hits_wall");
    if (const auto picture = characterSprite(*this)) picture->setAction("land");
}

void PuffetEnemy::findDirInArray(int direction) {
    // The test comes before the decrement, so the unsigned index cannot wrap below zero. In {37,
    // 39, 37} a search for 37 gives index 2, and the next cycle() takes that entry itself, not the
    // one after it.
    for (size_t i = dirArray.size(); i-- > 0;)
        if (dirArray[i] == direction) {
            dirArrayCurrent = int(i);
            return;
        }
}

void PuffetEnemy::move(zarn::BroadcastEvent& /*message*/) {
    if (isDead) return;
    // Zeroed before cycle(), which sets it again to waitBetweenMoves; an enemy without a cycle
    // therefore keeps 0.
    waitTimer = 0;
    cycle();
    if ((hasRef("lr") || hasRef("ud")) && _nearCharacter()) Sfx::playSound("enemy_moves");
    respondString(dirCurrent);
}

void PuffetEnemy::respondString(int direction) {
    const ArrowDirection* d = ArrowDirection::ofCode(direction);
    if (!d) return;
    if (!stripRefFromArray(getAdjacent(d->side, 1, "solid"), "player").empty()) return;
    _slide(d->side);
    if (const auto picture = characterSprite(*this)) picture->setAction("crouch");
}

void PuffetEnemy::respondStringTweened(int direction) {
    const ArrowDirection* d = ArrowDirection::ofCode(direction);
    if (d && vecX() == 0 && vecY() == 0) {
        const auto picture = characterSprite(*this);
        platform::Runtime* runtime = platform::Runtime::current();
        // A glide still running from the last jump ends first, so the picture's home is its own place.
        if (sprite && runtime) runtime->tweens.killTweensOf(sprite.get(), true);
        if (picture) {
            picture->setDir(d->word);
            picture->setAction("move");
        }
        const int tiles = _leap(*d);
        animDir = d->word;
        // The callback holds the sprite weakly, so a glide that outlives the picture neither keeps
        // it alive nor touches it.
        const auto land = [weak = std::weak_ptr(picture)] {
            if (const auto p = weak.lock()) p->setAction("land");
        };
        platform::TweenId glide = 0;
        if (sprite && tiles > 0 && PuffetStage::instance) {
            const double homeX = sprite->x, homeY = sprite->y;
            // The body already stands at its end, so the picture is set back by the distance
            // jumped and glides home. With 32-pixel tiles and dx 1, a jump of 3 tiles starts it 96
            // pixels to the left and takes 3 times tweenSpeed, 0.09 seconds by default.
            sprite->x -= d->dx * tile() * tiles;
            sprite->y -= d->dy * tile() * tiles;
            platform::TweenOptions options;
            options.onComplete = land;
            glide = PuffetStage::instance->tween(sprite, tweenSpeed * tiles,
                                                 {platform::TweenProperty::number("x", sprite->x, homeX),
                                                  platform::TweenProperty::number("y", sprite->y, homeY)},
                                                 std::move(options));
            // No tween was started, so nothing would bring the picture home; it is put back here
            // and lands at once below.
            if (!glide) {
                sprite->x = homeX;
                sprite->y = homeY;
            }
        }
        if (!glide) land();
    }
    waitTimer = 0;
}

int PuffetEnemy::_leap(const ArrowDirection& d) {
    int tiles = 0;
    // The death test belongs in the loop because affectCheck() can kill the enemy on a tile it
    // passes. That tile still counts in the result, as the body has already moved onto it.
    while (tiles < MAX_JUMP_TILES && !isDead &&
           stripRefFromArray(getAdjacent(d.side, tile() / 2, sticksTo), "player").empty()) {
        setX(x() + d.dx * tile());
        setY(y() + d.dy * tile());
        ++tiles;
        // The list of touched bodies is rebuilt after each step, so that affectCheck() works on
        // the new tile and not the one just left.
        refreshAffectList();
        affectCheck();
    }
    return tiles;
}

void PuffetEnemy::updatePos() {
    PuffetBlock::updatePos();
    PuffetBlock::updatePos();
    updateFace();
    if (isDead || !world) return;
    const double t = tile();
    const platform::Rectangle& bounds = world->bounds;
    // The edges are measured from 0, with a margin of one tile. For a level 640 wide and 32-pixel
    // tiles, x may run from -32 to 672 inclusive.
    if (x() < -t || x() > bounds.width + t || y() < -t || y() > bounds.height + t) {
        setAchievement("SEND_AN_ENEMY_OUT_OF_BOUNDS");
        die();
    }
}

void PuffetEnemy::updateFace() {
    const auto picture = characterSprite(*this);
    // A picture playing "die" keeps its last facing, whatever the body still does.
    if (!picture || picture->action() == "die") return;
    if (!picture->showMotion(vecX(), vecY())) updateFace_standing();
}

void PuffetEnemy::updateFace_standing() {
    // The order decides corners, since a later side overrides an earlier one: an enemy on the
    // floor with a wall to its left ends up facing the wall.
    _standsAgainst({"DOWN", "RIGHT", "UP", "LEFT"}, true);
}

void PuffetEnemy::ifNotStanding(bool standing) {
    if (standing) return;
    const auto picture = characterSprite(*this);
    if (!picture) return;
    if (const ArrowDirection* d = ArrowDirection::ofWord(picture->dir())) respondString(d->code);
}

void PuffetEnemy::cullAffectList() {
    cullClassIfNotOnlyHit<puzzles::Star>();
    cullClassIfNotOnlyHit<players::Player>();
}

bool PuffetEnemy::_standsAgainst(std::initializer_list<std::string_view> sides, bool face) {
    const auto picture = characterSprite(*this);
    bool standing = false;
    for (std::string_view side : sides) {
        // The reach is half the width for all sides, upper and lower included. The loop does not
        // stop at the first hit, because the last one sets the facing.
        if (getAdjacent(side, rect().width / 2, sticksTo).empty()) continue;
        standing = true;
        if (face && picture) picture->setDir(ArrowDirection::ofSide(side)->word);
    }
    return standing;
}

void PuffetEnemy::_standOrFall(std::initializer_list<std::string_view> sides, bool face) {
    // When no side holds, the test leaves the facing untouched, so the fall goes toward the side
    // faced before.
    ifNotStanding(_standsAgainst(sides, face));
}

bool PuffetEnemy::_nearCharacter() const {
    const PuffetStage* stage = PuffetStage::instance;
    if (!stage || !stage->cameraTarget) return false;
    const zarn::ZarnObj& character = *stage->cameraTarget;
    // Strictly closer than the limit: with 32-pixel tiles that is 320 pixels, so offsets of 192
    // and 240 (about 307) still count.
    return std::hypot(x() - character.x(), y() - character.y()) < HEARING_TILES * tile();
}

void PuffetEnemy::_diesByLasers() {
    addAffector("laser", [this](zarn::ZarnObj& body) { killByLaser(body); });
}

} // namespace puffet
