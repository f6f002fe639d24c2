/*
 * Each step takes the reversed gravity response first and limits it to the vertical axis before
 * the base step runs.
 */
#include "puffet/blocks/UdReversed.h"

namespace puffet::blocks {

UdReversed::UdReversed(std::string className) : PuffetBlock(std::move(className)) {
    _objType = zarn::ObjType::DYNAMIC;
    _keepToAxis(true);
    addRef("physobj");
    addRef("solid");
    spriteName = "UdReversed";
}

void UdReversed::updatePos() {
    respondGravityReversed();
    _keepToAxis(true);
    PuffetBlock::updatePos();
}

} // namespace puffet::blocks
