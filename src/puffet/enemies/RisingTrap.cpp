/*
 * Toggles a trap between raised and lowered. collidable is the state itself: the constructor sets
 * it, initPos shows its pose, and move flips it through _setRaised, which keeps flag and picture
 * in step. Lowering is unconditional, while rising asks _tileFree first.
 */
#include "puffet/enemies/RisingTrap.h"

#include "puffet/sprites/RiserSprite.h"
#include "zarn2D/ZarnStage.h"

#include <algorithm>

namespace puffet::enemies {

namespace {

constexpr int RAISED = 38;

} // namespace

RisingTrap::RisingTrap(std::string className, int direction) : PuffetEnemy(std::move(className)) {
    collidable = direction == RAISED;
}

void RisingTrap::initGfx() {
    sprite = std::make_shared<sprites::RiserSprite>();
    testPoint = midPoint();
}

void RisingTrap::initPos() {
    PuffetEnemy::initPos();
    _face();
    _setRaised(collidable);
}

void RisingTrap::move(zarn::BroadcastEvent& /*message*/) {
    if (isDead) return;
    _face();
    if (collidable)
        _setRaised(false);
    else if (_tileFree())
        _setRaised(true);
}

std::shared_ptr<sprites::RiserSprite> RisingTrap::riserSprite() const {
    return std::dynamic_pointer_cast<sprites::RiserSprite>(sprite);
}

void RisingTrap::_setRaised(bool raised) {
    collidable = raised;
    if (const auto picture = riserSprite()) raised ? picture->show() : picture->hide();
}

bool RisingTrap::_tileFree() const {
    if (!world) return true;
    // Anything collidable holds the trap down, except the character, who is caught.
    const zarn::BodyList here = world->getObjsAt(testPoint);
    // One body with the "player" reference is enough to let the trap rise, even if other bodies
    // share the tile. With no world the tile counts as free.
    return here.empty() ||
           std::any_of(here.begin(), here.end(), [](const auto& body) { return body->hasRef("player"); });
}

} // namespace puffet::enemies
