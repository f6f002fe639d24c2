/*
 * Steers the character through slides that start at rest and end in a collision. On each update,
 * updatePos lets respondPlayer read the arrows, scales the velocity, moves the body and then lets
 * updateFace choose the pose. An arrow pressed during a slide waits in lastPlayerKey until onCol
 * replays it at the landing. Death takes two timed steps, die for the animation and dieForReal for
 * the rewind to a saved state. Move counts, the grabbed flag and the end of invincibility are
 * static in PuffetStage, so they belong to the level rather than to this object.
 */
#include "puffet/players/Player.h"

#include "platform/Random.h"
#include "puffet/Config.h"
#include "puffet/Sfx.h"
#include "puffet/Timekeeper.h"
#include "puffet/Tracking.h"
#include "puffet/base/LevelHost.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/base/TouchInput.h"
#include "puffet/puzzles/Star.h"
#include "puffet/sprites/PlayerSprite.h"
#include "zarn2D/events/EventManager.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace puffet::players {

namespace {

// Standard key codes of the arrow keys. None is 0, which lets lastPlayerKey use 0 for "no arrow".
constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;

const char* arrowWord(int arrow) {
    switch (arrow) {
    case LEFT:
        return "LEFT";
    case RIGHT:
        return "RIGHT";
    case UP:
        return "UP";
    default:
        return "DOWN";
    }
}

// What the character hit decides the sound of its landing; the first row whose class names the
// collider's class (or one it derives from) wins.
struct ImpactSound {
    std::initializer_list<const char*> classes;
    const char* sound;
};
const std::array<ImpactSound, 11> IMPACT_SOUNDS = {{
    {{"puffet.blocks.Wall", "puffet.puzzles.NoBlockField", "puffet.puzzles.VavizOnly"}, "puffet_hits_wall"},
    {{"puffet.blocks.Puck"}, "puffet_hits_puck"},
    {{"puffet.puzzles.Key"}, "puffet_hits_key"},
    {{"puffet.blocks.FourDir", "puffet.blocks.FourDirSpikey", "puffet.blocks.FourDirInvincible",
      "puffet.blocks.Chandelier", "puffet.blocks.VavizInCage", "puffet.puzzles.PairBlock",
      "puffet.blocks.Draggable", "puffet.enemies.IntroKing"},
     "puffet_hits_fourdir"},
    {{"puffet.blocks.Ud", "puffet.blocks.UdSpikey"}, "puffet_hits_ud"},
    {{"puffet.blocks.Lr", "puffet.blocks.LrSpikey"}, "puffet_hits_lr"},
    {{"puffet.puzzles.Breakable"}, ""}, // by invincibility, below
    {{"puffet.puzzles.GrabField"}, "puffet_hits_grabfield"},
    {{"puffet.puzzles.Piston", "puffet.puzzles.PistonUp", "puffet.puzzles.PistonDown",
      "puffet.puzzles.PistonLeft", "puffet.puzzles.PistonRight", "puffet.puzzles.PistonUpReversed",
      "puffet.puzzles.PistonDownReversed", "puffet.puzzles.PistonLeftReversed",
      "puffet.puzzles.PistonRightReversed"},
     "puffet_hits_piston"},
    {{"puffet.puzzles.Door"}, "puffet_hits_door"},
    {{"puffet.blocks.Spikes"}, "puffet_hits_spikes"},
}};

std::string impactSound(const zarn::ZarnObj& collider) {
    for (const ImpactSound& row : IMPACT_SOUNDS)
        for (const char* name : row.classes)
            if (collider.className == name) {
                // An empty sound marks the breakable row, whose sound depends on whether an
                // invincibility limit is currently set.
                if (*row.sound) return row.sound;
                return PuffetStage::_puffetInvincibleOff > 0 ? "puffet_breaks_breakable"
                                                             : "puffet_hits_breakable";
            }
    // Colliders missing from the table are told apart by tag; anything that is not an enemy sounds
    // like a wall.
    return collider.hasRef("enemy") ? "puffet_hits_enemy" : "puffet_hits_wall";
}

bool held(int key) {
    return PuffetKeyController::keyIsDown(key);
}

} // namespace

Player::Player(std::string className, int skinSlot) : PuffetBlock(std::move(className)), _skinSlot(skinSlot) {
    _objType = zarn::ObjType::DYNAMIC;
    addRef("physobj");
    addRef("solid");
}

Player::~Player() {
    // The picture holds a raw pointer to its owner and is shared, so it can outlive the player;
    // the pointer is cleared to keep it from dangling. A copy leaves it alone.
    if (_isCopy) return;
    if (const auto picture = playerSprite()) picture->owner = nullptr;
}

void Player::_becomeCharacter() {
    addRef("physobj");
    addRef("solid");
    addRef("player");
    // _skinSlot has to be a valid index into playerSpriteNames; a negative one would turn into a
    // huge size_t. The picture is only stored here, and initGfx puts it on the display.
    auto picture = std::make_shared<sprites::PlayerSprite>(LevelHost::playerSpriteNames[size_t(_skinSlot)]);
    picture->owner = this;
    sprite = picture;
}

std::shared_ptr<sprites::PlayerSprite> Player::playerSprite() const {
    // Gives null when there is no sprite or it is of another type, which is why callers test the
    // result.
    return std::dynamic_pointer_cast<sprites::PlayerSprite>(sprite);
}

void Player::updatePlayerSprite() {
    const auto old = playerSprite();
    auto fresh = std::make_shared<sprites::PlayerSprite>(LevelHost::playerSpriteNames[size_t(_skinSlot)]);
    fresh->owner = this;
    if (old) {
        // Pose, facing and gravity letter are read from the old picture before it is disposed of.
        fresh->setAction(old->action());
        fresh->setDir(old->dir());
        fresh->setGravity(old->gravity());
        // Taken off its parent first, so no disposed picture stays on the display.
        if (old->parent) old->parent->removeChild(*old);
        old->dispose();
    }
    sprite = fresh;
    display->addChild(sprite);
}

void Player::updatePos() {
    // Keys are read before the move, so a slide started in this update already travels in it.
    if (!PuffetStage::_movementBlocked) respondPlayer();
    const auto picture = playerSprite();
    const bool dying = picture && picture->action() == "die";
    // A dying character keeps 0.9 of its speed per update and drifts to a halt: 10, 9, 8.1 and so
    // on. Otherwise blockAcc scales the speed.
    const double factor = dying ? 0.9 : blockAcc;
    if (vecX() != 0) ZarnObj::setVecX(vecX() * factor);
    if (vecY() != 0) ZarnObj::setVecY(vecY() * factor);
    ZarnObj::updatePos();
    updateFace();
    // The countdown comes last in the condition, so it runs only while the character stands facing
    // down. It fires on reaching exactly 0 and then goes on below zero, so no further idle
    // animation starts until it is reset.
    if (picture && picture->action() == "stand" && picture->dir() == "Down" && --countDownToIdle == 0) {
        // A draw of 0.5 gives ceil(1.5) = 2, "idleb". A draw of exactly 0 gives 0, which the range
        // check skips.
        const int r = int(std::ceil(platform::Random::cosmetic().next() * 3));
        if (r >= 1 && r <= 3) {
            picture->setAction(r == 1 ? "idlea" : r == 2 ? "idleb" : "idlec");
            picture->onComplete = zarn::rendering::AnimatedBitmap::STOP;
        }
    }
    if (--countDownToIdleMusic == 0) setIdleMusic(true);
}

void Player::resetCountdownToIdle() {
    // Between 141 and 170 frames for draws above 0 and up to 1; a draw of 0.5 gives 155.
    countDownToIdle = 140 + int(std::ceil(platform::Random::cosmetic().next() * 30));
}

void Player::resetCountdownToIdleMusic() {
    countDownToIdleMusic = 500;
    setIdleMusic(false);
}

void Player::setIdleMusic(bool /*on*/) {}

void Player::_startMove(int arrow) {
    if (arrow == LEFT) PuffetBlock::setVecX(-blockSpeed);
    if (arrow == RIGHT) PuffetBlock::setVecX(blockSpeed);
    if (arrow == UP) PuffetBlock::setVecY(-blockSpeed);
    if (arrow == DOWN) PuffetBlock::setVecY(blockSpeed);
    // The stage's count is the one that the move limit and the end of invincibility are measured
    // against; the Tracking counts are kept beside it.
    ++PuffetStage::_puffetMoves;
    ++Tracking::movesThisGame;
    ++Tracking::movesThisLevel;
    Tracking::logKey(arrowWord(arrow));
    if (PuffetStage::core)
        Tracking::timeLog += std::to_string(PuffetStage::core->timekeeper().getLevelSeconds()) + ",";
    if (const auto picture = playerSprite()) picture->setAction("move");
}

void Player::respondPlayer() {
    PuffetStage* stage = PuffetStage::instance;
    const bool still = vecX() == 0 && vecY() == 0;
    // A dying character is not collidable, so even at rest it takes the lower branch and cannot
    // start a move.
    if (still && collidable) {
        lastPlayerKey = 0;
        // Checked only at rest, so the last invincible move is finished first: with the limit at
        // 12, the twelfth slide still breaks things and the tag goes when it has ended.
        if (hasRef("invincible") && PuffetStage::_puffetMoves == PuffetStage::_puffetInvincibleOff) {
            removeRef("invincible");
            if (stage) stage->resetAmbrosia();
        }
        // A buffered move can take the count past the limit; a won level has no limit any more.
        if (stage && !stage->won() && PuffetStage::_maxMoves > 0 &&
            PuffetStage::_puffetMoves >= PuffetStage::_maxMoves)
            stage->setTimeout(100, [this] { die(); });
        for (int arrow : {LEFT, RIGHT, UP, DOWN}) {
            if (!held(arrow)) continue;
            // The snapshot is taken before the move starts, so a rewind finds the character where
            // it stood, with the slide not yet begun.
            if (stage) stage->saveState();
            lastPlayerMove = arrow;
            _startMove(arrow);
            resetCountdownToIdleMusic();
        }
        // Judged by the velocity rather than by the keys, so the sound needs a slide that really
        // started.
        if (vecX() != 0 || vecY() != 0) Sfx::playSound("puffet_moves");
        return;
    }
    // The arrow of the current slide is usually still held and must not be buffered. If UP alone
    // is then pressed during a LEFT slide, both fields become UP, and holding it on changes
    // nothing more.
    for (int arrow : {UP, DOWN, LEFT, RIGHT})
        if (held(arrow) && arrow != lastPlayerMove) lastPlayerKey = lastPlayerMove = arrow;
}

void Player::initGfx() {
    if (sprite) display->addChild(sprite);
}

void Player::playStart() {
    if (const auto picture = playerSprite()) {
        picture->defaultSequence = "standDownS";
        picture->onComplete = picture->defaultSequence;
    }
}

void Player::respondGravity() {
    // Slides the character while the key of a gravity direction is held. Unlike _startMove, this
    // neither counts nor logs a move.
    if (vecX() != 0 || vecY() != 0) return;
    const auto picture = playerSprite();
    const auto fall = [&](int key, void (PuffetBlock::*slide)(double), double speed) {
        if (!held(key)) return;
        (this->*slide)(speed);
        if (picture) picture->setAction("move");
    };
    fall(Config::gameKey_A, &PuffetBlock::setVecX, -blockSpeed);
    fall(Config::gameKey_D, &PuffetBlock::setVecX, blockSpeed);
    fall(Config::gameKey_W, &PuffetBlock::setVecY, -blockSpeed);
    fall(Config::gameKey_S, &PuffetBlock::setVecY, blockSpeed);
}

bool Player::_against(const std::string& side) const {
    // Half of this width goes to the search for neighbours. Without a loaded bitmap the body's own
    // rectangle supplies it.
    const double width = sprite && sprite->bitmapData ? sprite->width() : rect().width;
    return !getAdjacent(side, width / 2, zarn::RefQuery(sticksTo)).empty();
}

void Player::updateFace_standing() {
    const auto picture = playerSprite();
    if (!picture) return;
    // The facing is sought in three steps: the side of the last gravity key, then the side of the
    // last move, then whichever side has something to lean on. Each later step runs only if the
    // earlier ones found no support.
    bool supported = false;
    struct Side {
        int gravityKey, arrow;
        const char *letter, *side, *facing;
    };
    const std::array<Side, 4> sides = {{{Config::gameKey_W, UP, "W", "UP", "Up"},
                                        {Config::gameKey_A, LEFT, "A", "LEFT", "Left"},
                                        {Config::gameKey_S, DOWN, "S", "DOWN", "Down"},
                                        {Config::gameKey_D, RIGHT, "D", "RIGHT", "Right"}}};
    for (const Side& s : sides)
        if (PuffetStage::lastKey == s.gravityKey) {
            // The gravity letter follows the last key even when nothing is on that side; only the
            // facing needs a support.
            picture->setGravity(s.letter);
            if (_against(s.side)) {
                picture->setDir(s.facing);
                supported = true;
            }
        }
    if (!supported)
        for (const Side& s : sides)
            if (lastPlayerMove == s.arrow && _against(s.side)) {
                picture->setDir(s.facing);
                supported = true;
            }
    if (!supported) {
        // There is no early exit, so the last side that matches wins and LEFT outranks the rest: a
        // character touching both a floor and a left wall faces left.
        for (int arrow : {DOWN, RIGHT, UP, LEFT})
            for (const Side& s : sides)
                if (s.arrow == arrow && _against(s.side)) {
                    picture->setDir(s.facing);
                    supported = true;
                }
        bool inGrabField = false;
        if (world) {
            const platform::Point centre = midPoint();
            inGrabField = !world->getObjsAt(centre, zarn::RefQuery("grabfield")).empty();
        }
        // Once the flag is set, it alone keeps the character spinning, even when the centre is no
        // longer found inside a grab field.
        if (PuffetStage::_puffetIsGrabbed || inGrabField) {
            supported = true;
            picture->setAction("spinning");
            PuffetStage::_puffetIsGrabbed = true;
        }
        if (!supported) respondGravity();
    }
    // Leaves before the lines below could replace "spinning" with another pose.
    if (PuffetStage::_puffetIsGrabbed) return;
    // Under tilt control a finger on the screen makes the character crouch.
    if (supported && Config::accelerometerActive() && TouchInput::touches > 0) {
        picture->setAction("crouch");
        return;
    }
    const std::string& action = picture->action();
    // An idle animation started by updatePos is left to play; setting "stand" on each update would
    // cut it off at once.
    if (action != "idlea" && action != "idleb" && action != "idlec") picture->setAction("stand");
}

void Player::updateFace_posSprite() {
    if (!sprite) return;
    const auto picture = playerSprite();
    const std::string facing = picture ? picture->dir() : "";
    // Shifts the picture 4 px toward the side it faces.
    sprite->x = facing == "Left" ? -4 : facing == "Right" ? 4 : 0;
    sprite->y = facing == "Up" ? -4 : facing == "Down" ? 4 : 0;
}

void Player::updateFace() {
    const auto picture = playerSprite();
    // The death pose must last until the respawn, so neither motion nor standing may replace it.
    if (!picture || picture->action() == "die") return;
    if (!picture->showMotion(vecX(), vecY())) updateFace_standing();
}

void Player::checkStars() {
    // Runs at each landing, but doorTriggered lets the opening be scheduled only once. A level
    // without stars passes the comparison as 0 == 0, so its exit opens after the first landing.
    if (doorTriggered || puzzles::Star::starsCollected != puzzles::Star::starsInLevel) return;
    if (PuffetStage* stage = PuffetStage::instance)
        allowDoorInt = stage->setTimeout(200, [stage] { stage->allowDoor(); });
    doorTriggered = true;
}

void Player::onCol(zarn::BroadcastEvent& message) {
    checkStars();
    const auto picture = playerSprite();
    if (picture) picture->setAction("stand");
    // Has to be worked out before _startMove below sets a new velocity. The threshold amounts to a
    // speed of 9: 8 gives floor(2.67) = 2 and stays quiet, 9 gives 3 and broadcasts.
    const int impact = int(std::floor(std::fabs(vecX() / 3) + std::fabs(vecY() / 3)));
    if (impact > 2) zarn::EventManager::broadcast(nullptr, "playerhit");
    if (lastPlayerKey != 0) {
        // The key table is emptied before the tap, so only the buffered arrow is left in it.
        PuffetKeyController::reset();
        PuffetKeyController::tap(lastPlayerKey);
        const int arrow = lastPlayerKey;
        _startMove(arrow);
        // Cleared after use, so one press during a slide gives one further move.
        lastPlayerKey = 0;
    }
    if (message.collider) Sfx::playSound(impactSound(*message.collider));
}

void Player::die() {
    const auto picture = playerSprite();
    // Repeated calls end here, because the first one clears collidable. respondPlayer relies on
    // this: at the move limit it can set its timer again on each update at rest.
    if (!collidable || !picture) return;
    // A death at rest also gives up the newest snapshot: the rewind goes back one move further.
    PuffetStage* stage = PuffetStage::instance;
    // The size check keeps at least one snapshot for loadState to return to.
    if (stage && vecX() == 0 && vecY() == 0 && stage->stateArray.size() > 1) stage->stateArray.pop_back();
    Sfx::playSound("puffet_dies");
    picture->setAction("die");
    collidable = false;
    _colType = zarn::ColType::FIELD;
    // Leaves 800 ms for the death animation before the rewind.
    if (stage) stage->setTimeout(800, [this] { dieForReal(); });
}

void Player::dieForReal() {
    PuffetStage* stage = PuffetStage::instance;
    // A death still pending when the level ended or was won counts for nothing.
    if (!stage || stage->ended() || stage->pausedFor(PuffetStage::PauseReason::Won)) return;
    // The increment comes first, so deaths are counted with or without a core. Comparing with
    // exactly 20 asks for the achievement once per count, not at each later death.
    if (++Tracking::deathsThisLevel == 20 && PuffetStage::core)
        PuffetStage::core->setAchievement("DIE_20_TIMES_IN_A_PUZZLE");
    ++Tracking::deathsThisGame;
    stage->loadState();
}

void Player::respawn() {
    // Undoes what die changed: the body can be hit again and goes back from a field to a sticky
    // collider, this time without any leftover movement.
    collidable = true;
    if (const auto picture = playerSprite()) picture->setAction("respawn");
    _colType = zarn::ColType::STICKY;
    movementVector = {0, 0};
}

void Player::win() {
    if (PuffetStage::core && PuffetStage::instance) PuffetStage::instance->winStage();
}

void Player::killTarget(zarn::ZarnObj& body) {
    body.die();
}

void Player::addRef(const std::string& tag) {
    PuffetBlock::addRef(tag);
    // While the tag is on, touching a breakable kills it through killTarget. removeRef takes this
    // reaction away with the tag, so the two must stay in step.
    if (tag == "invincible") addAffector("breakable", [this](zarn::ZarnObj& body) { killTarget(body); });
}

void Player::removeRef(const std::string& tag) {
    PuffetBlock::removeRef(tag);
    if (tag == "invincible") removeAffector("breakable");
}

void Player::cullAffectList() {
    cullClassIfNotOnlyHit<puzzles::Star>();
}

} // namespace puffet::players
