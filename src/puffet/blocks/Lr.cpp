/*
 * Sets up a solid, dynamic block whose step applies gravity first, then the horizontal axis limit,
 * then the base movement.
 */
#include "puffet/blocks/Lr.h"

#include "puffet/Sfx.h"

#include <cmath>

namespace puffet::blocks {

Lr::Lr(std::string className) : PuffetBlock(std::move(className)) {
    _objType = zarn::ObjType::DYNAMIC;
    _keepToAxis(false);
    addRef("physobj");
    addRef("solid");
    spriteName = "Lr";
}

void Lr::updatePos() {
    respondGravity();
    _keepToAxis(false);
    PuffetBlock::updatePos();
}

void Lr::onCol(zarn::BroadcastEvent& message) {
    if (vecX() != 0 || vecY() != 0) Sfx::playSound("block_hits");
    PuffetBlock::onCol(message);
}

void Lr::setVecX(double v) {
    // The speed must equal blockSpeed exactly, in either direction; other speeds are silent, and a
    // repeated call at blockSpeed plays the sound again.
    if (!isDead && std::abs(v) == blockSpeed) Sfx::playSound("block_moves");
    PuffetBlock::setVecX(v);
}

} // namespace puffet::blocks
