/*
 * Sets up a solid, dynamic block whose step applies gravity first, then the vertical axis limit,
 * then the base movement.
 */
#include "puffet/blocks/Ud.h"

#include "puffet/Sfx.h"

#include <cmath>

namespace puffet::blocks {

Ud::Ud(std::string className) : PuffetBlock(std::move(className)) {
    _objType = zarn::ObjType::DYNAMIC;
    _keepToAxis(true);
    addRef("physobj");
    addRef("solid");
    spriteName = "Ud";
}

void Ud::updatePos() {
    respondGravity();
    _keepToAxis(true);
    PuffetBlock::updatePos();
}

void Ud::onCol(zarn::BroadcastEvent& message) {
    // The velocity is tested before the base handler runs, so the sound depends on the motion the
    // block had on arrival.
    if (vecX() != 0 || vecY() != 0) Sfx::playSound("block_hits");
    PuffetBlock::onCol(message);
}

void Ud::setVecY(double v) {
    if (!isDead && std::abs(v) == blockSpeed) Sfx::playSound("block_moves");
    PuffetBlock::setVecY(v);
}

} // namespace puffet::blocks
