/*
 * Makes a loose block answer reversed gravity before the base update in each step, with no bounds
 * test afterwards.
 */
#include "puffet/blocks/FourDirReversed.h"

namespace puffet::blocks {

FourDirReversed::FourDirReversed(std::string className) : PuffetBlock(std::move(className)) {
    _objType = zarn::ObjType::DYNAMIC;
    addRef("physobj");
    addRef("solid");
    spriteName = "FourDirReversed";
}

void FourDirReversed::updatePos() {
    respondGravityReversed();
    PuffetBlock::updatePos();
}

} // namespace puffet::blocks
