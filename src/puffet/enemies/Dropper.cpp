/*
 * Looks for the character by moving its own body. updatePos counts down the wait and asks DropLine
 * for an arrow; respondString then steps the body along that line, checks what it touches, resets
 * it, and starts a slide only if the character was met first. updateFace_standing decides
 * separately whether it hangs, stands or falls.
 */
#include "puffet/enemies/Dropper.h"

#include "puffet/base/PuffetStage.h"
#include "puffet/enemies/DropLine.h"
#include "puffet/sprites/PlayerSprite.h"

#include <string_view>

namespace puffet::enemies {

namespace {

// Every gravity: W, A, S and D.
constexpr int GRAVITIES[] = {87, 65, 83, 68};
// The look never goes further than the character that set it off can be.
constexpr int MAX_LOOK_TILES = 8;

struct Way {
    int arrow;
    std::string_view side;
    const char* word;
    int dx, dy;
};
constexpr Way WAYS[] = {
    {37, "LEFT", "Left", -1, 0},
    {38, "UP", "Up", 0, -1},
    {39, "RIGHT", "Right", 1, 0},
    {40, "DOWN", "Down", 0, 1},
};

const Way* wayOf(int arrow) {
    for (const Way& way : WAYS)
        if (way.arrow == arrow) return &way;
    return nullptr;
}

// Where the Dropper hangs under each gravity key the world last turned to: the side away from
// gravity, the facing that gives, and the gravity letter of its picture.
struct Hang {
    int gravity;
    std::string_view side;
    const char* facing;
    const char* letter;
};
constexpr Hang HANGS[] = {
    {87, "DOWN", "Down", "W"},
    {65, "RIGHT", "Right", "A"},
    {83, "UP", "Up", "S"},
    {68, "LEFT", "Left", "D"},
};

} // namespace

Dropper::Dropper() : PuffetEnemy("puffet.enemies.Dropper") {
    spriteName = "dropbear";
    waitBetweenMoves = 10;
    waitTimer = 0;
}

void Dropper::updatePos() {
    const PuffetStage* stage = PuffetStage::instance;
    if (const zarn::ZarnObj* character = stage ? stage->cameraTarget.get() : nullptr) {
        if (!character->collidable) {
            // Refilled on each update while the character is not collidable, so the next look
            // comes no sooner than the tenth update after that ends.
            waitTimer = waitBetweenMoves;
        } else {
            if (waitTimer > 0) --waitTimer;
            const double t = PuffetStage::_tileWidth;
            const bool oneTile = rect().width == t && rect().height == t;
            if (waitTimer == 0 && oneTile)
                if (const int arrow = DropLine::toward(*this, GRAVITIES)) respondString(arrow);
        }
    }
    if (!isDead) PuffetEnemy::updatePos();
}

void Dropper::respondString(int direction) {
    // Returns before the wait is restarted, so with the timer at 0 updatePos tries again on its
    // next run.
    if (!_atRestNow()) return;
    if (const Way* way = wayOf(direction)) {
        const double t = PuffetStage::_tileWidth;
        const auto step = [&] {
            setX(x() + way->dx * t);
            setY(y() + way->dy * t);
        };
        // Anything within a quarter tile ends the look. With the character three tiles off and
        // nothing between, two steps bring the body beside it and the drop step puts it on top.
        for (int looked = 0; looked < MAX_LOOK_TILES && getAdjacent(way->side, t / 4).empty(); ++looked)
            step();
        // A wall in reach beside the character rules out the drop.
        const bool drop =
            !getAdjacent(way->side, t / 2, "player").empty() && getAdjacent(way->side, t / 2, "wall").empty();
        if (drop) step();
        // Met where the look ended: a drop lies on the character.
        refreshAffectList();
        affectCheck();
        if (isDead) return;
        // Must follow affectCheck, which needs the body where the look ended.
        onReset();
        if (drop) {
            if (const auto picture = std::dynamic_pointer_cast<sprites::PlayerSprite>(sprite)) {
                picture->setAction("move");
                picture->setDir(way->word);
            }
            // Calls the base slide directly, since this class's own override would start another
            // look.
            PuffetEnemy::respondString(direction);
        }
    }
    waitTimer = waitBetweenMoves;
}

void Dropper::updateFace_standing() {
    const auto picture = std::dynamic_pointer_cast<sprites::PlayerSprite>(sprite);
    for (const Hang& hang : HANGS) {
        if (hang.gravity != PuffetStage::lastKey) continue;
        if (picture) picture->setGravity(hang.letter);
        if (!getAdjacent(hang.side, rect().width / 2, "wall").empty()) {
            if (picture) picture->setDir(hang.facing);
            return;
        }
    }
    // Reached when no wall is found on the side away from gravity; the remaining supports are
    // tried before it falls.
    const bool onGrabField = world && !world->getObjsAt(midPoint(), "grabfield").empty();
    const bool standing = _standsAgainst({"DOWN", "RIGHT", "UP", "LEFT"}, true);
    if (!standing && !PuffetStage::_puffetIsGrabbed && !onGrabField) respondGravity();
}

} // namespace puffet::enemies
