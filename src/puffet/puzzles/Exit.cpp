/*
 * Builds an exit facing one of four ways and ends the level when the character rests inside it.
 * The direction code picks both the exit's art and the character's win pose from one table, so the
 * two agree. The affector may run many times while the character is still moving; the first call
 * that finds it at rest removes the affector and starts the win.
 */
#include "puffet/puzzles/Exit.h"

#include "puffet/Sfx.h"
#include "puffet/players/Player.h"
#include "puffet/puzzles/ExitSprite.h"
#include "puffet/sprites/PlayerSprite.h"

namespace puffet::puzzles {

namespace {

struct Facing {
    int direction;
    const char* art;
    const char* pose;
};
constexpr Facing FACINGS[] = {{37, "ExitLeft", "Left"}, {39, "ExitRight", "Right"}, {38, "ExitUp", "Up"}};
constexpr Facing DOWN{40, "ExitDown", "Down"};

} // namespace

Exit::Exit(int direction) : PuffetBlock("puffet.puzzles.Exit") {
    _shapeType = zarn::ShapeType::BOX;
    _objType = zarn::ObjType::FIELD;
    _colType = zarn::ColType::FIELD_WITHIN;
    addRef("background");
    Facing facing = DOWN;
    for (const Facing& f : FACINGS)
        if (f.direction == direction) facing = f;
    spriteName = facing.art;
    winPose = facing.pose;
    addAffector("player", [this](zarn::ZarnObj& body) { endLevel(body); });
}

void Exit::initGfx() {
    sprite = std::make_shared<ExitSprite>(spriteName);
}

std::shared_ptr<ExitSprite> Exit::exitSprite() const {
    return std::dynamic_pointer_cast<ExitSprite>(sprite);
}

void Exit::endLevel(zarn::ZarnObj& body) {
    // Only the character wins: a mirrored partner passes through.
    auto* player = dynamic_cast<players::Player*>(&body);
    // A body still moving leaves the affector in place, so a later contact can still win.
    if (!player || !body.atRest) return;
    // Removed before the win starts, so further contact cannot win twice.
    removeAffector("player");
    player->win();
    Sfx::playSound("exit_activates");
    if (player->playerSprite()) player->playerSprite()->playWin(winPose);
    // Hides the exit's own picture while the character's win animation plays.
    display->alpha = 0;
}

} // namespace puffet::puzzles
