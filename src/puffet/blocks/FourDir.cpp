/*
 * Runs the basic loose block: each step responds to gravity, lets the base block update, then
 * tests the resulting position against the level's bounds. Sounds hang on the velocity setters and
 * the collision handler.
 */
#include "puffet/blocks/FourDir.h"

#include "puffet/Sfx.h"
#include "puffet/base/PuffetStage.h"

#include <cmath>

namespace puffet::blocks {

FourDir::FourDir(std::string className) : PuffetBlock(std::move(className)) {
    _objType = zarn::ObjType::DYNAMIC;
    addRef("physobj");
    addRef("solid");
    spriteName = "FourDir";
}

void FourDir::updatePos() {
    respondGravity();
    PuffetBlock::updatePos();
    _dieIfOutOfBounds();
}

void FourDir::_dieIfOutOfBounds() {
    if (!world || isDead) return;
    const double t = PuffetStage::_tileWidth;
    const auto& bounds = world->bounds;
    // With 40 px tiles and a level 800 wide, x may run from -40 to 840 before the block is
    // removed.
    if (x() < -t || x() > bounds.width + t || y() < -t || y() > bounds.height + t) {
        if (PuffetStage::core) PuffetStage::core->setAchievement("SEND_A_BLOCK_OUT_OF_BOUNDS");
        die();
    }
}

void FourDir::onCol(zarn::BroadcastEvent& message) {
    // Read before the base class handles the collision, so the sound depends on the speed at
    // impact.
    const bool moving = vecX() != 0 || vecY() != 0;
    if (moving && !(message.collider && message.collider->hasRef("oneway"))) Sfx::playSound("block_hits");
    PuffetBlock::onCol(message);
}

void FourDir::setVecX(double v) {
    // Only exactly full speed sounds; stopping at 0 is silent.
    if (!isDead && std::abs(v) == blockSpeed) Sfx::playSound("block_moves");
    PuffetBlock::setVecX(v);
}

void FourDir::setVecY(double v) {
    if (!isDead && std::abs(v) == blockSpeed) Sfx::playSound("block_moves");
    PuffetBlock::setVecY(v);
}

} // namespace puffet::blocks
