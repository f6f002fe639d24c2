#include "puffet/puzzles/Portal.h"

#include "puffet/base/PuffetStage.h"

namespace puffet::puzzles {

namespace {

// The art shows the side a body comes out of, which faces away from the push.
const char* artFor(int direction) {
    switch (direction) {
    case 37:
        return "PortalRight";
    case 39:
        return "PortalLeft";
    case 38:
        return "PortalDown";
    case 40:
        return "PortalUp";
    }
    return "FourDir";
}

} // namespace

Portal::Portal() : PuffetBlock("puffet.puzzles.Portal") {
    _shapeType = zarn::ShapeType::BOX;
    _objType = zarn::ObjType::FIELD;
    _colType = zarn::ColType::FIELD_WITHIN;
    addAffector("solid", [this](zarn::ZarnObj& body) { portato(body); });
}

Portal::Portal(int direction) : Portal() {
    exitDirection = direction;
    spriteName = artFor(direction);
}

void Portal::initGfx() {
    initGfxFill(spriteName);
}

void Portal::portato(zarn::ZarnObj& body) {
    const std::shared_ptr<Portal> other = exit.lock();
    if (inUse || !other) return;
    inUse = other->inUse = true;
    body.setX(other->x());
    body.setY(other->y());
    // Straight to the stored vector: the setters would apply the body's speed ranges.
    body.movementVector = {0, 0};
    if (auto* block = dynamic_cast<PuffetBlock*>(&body); block && other->exitDirection)
        block->respondString(*other->exitDirection);
    if (PuffetStage* stage = PuffetStage::instance)
        stage->setTimeout(LOCK_MS, [this, alive = std::weak_ptr<char>(_alive)] {
            if (!alive.expired()) allowEntry();
        });
}

void Portal::allowEntry() {
    inUse = false;
    if (const std::shared_ptr<Portal> other = exit.lock()) other->inUse = false;
}

} // namespace puffet::puzzles
