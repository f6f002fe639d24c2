/*
 * Snaps the character to the field's corner once it is near enough, stops it and starts its spin.
 */
#include "puffet/puzzles/GrabField.h"

#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/players/Player.h"
#include "puffet/sprites/PlayerSprite.h"

#include <cmath>

namespace puffet::puzzles {

GrabField::GrabField() : PuffetBlock("puffet.puzzles.GrabField") {
    _shapeType = zarn::ShapeType::BOX;
    _objType = zarn::ObjType::FIELD;
    _colType = zarn::ColType::FIELD;
    spriteName = "grabfield";
    addAffector("player", [this](zarn::ZarnObj& body) { invalidate(&body); });
}

void GrabField::invalidate(zarn::ZarnObj* body) {
    if (!body) return;
    auto* player = dynamic_cast<players::Player*>(body);
    const double t = PuffetStage::_tileWidth;
    // Less than half a tile from corner to corner: with a tile of 20, offsets of 6 and 7 (9.2)
    // catch, 6 and 8 (exactly 10) do not.
    if (body->collidable && !hasGrabbed && std::hypot(body->x() - x(), body->y() - y()) < t / 2) {
        // A key still held from the way in must not carry the character straight out again.
        PuffetKeyController::reset();
        // Stays set until validate(); otherwise each contact would stop the character again and it
        // could not leave.
        hasGrabbed = true;
        PuffetStage::_puffetIsGrabbed = true;
        body->setX(x());
        body->setY(y());
        body->setVecX(0);
        body->setVecY(0);
        if (const auto picture = player ? player->playerSprite() : nullptr) picture->setAction("spinning");
    }
    if (player) player->checkStars();
}

} // namespace puffet::puzzles
