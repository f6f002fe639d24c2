/*
 * Each step takes the reversed gravity response first and limits it to the horizontal axis before
 * the base step runs.
 */
#include "puffet/blocks/LrReversed.h"

namespace puffet::blocks {

LrReversed::LrReversed(std::string className) : PuffetBlock(std::move(className)) {
    _objType = zarn::ObjType::DYNAMIC;
    _keepToAxis(false);
    addRef("physobj");
    addRef("solid");
    spriteName = "LrReversed";
}

void LrReversed::updatePos() {
    respondGravityReversed();
    _keepToAxis(false);
    PuffetBlock::updatePos();
}

} // namespace puffet::blocks
