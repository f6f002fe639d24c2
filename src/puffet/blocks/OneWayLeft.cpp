/*
 * Sets up a frictionless solid, also tagged "oneway", that opens only the left direction.
 */
#include "puffet/blocks/OneWayLeft.h"

namespace puffet::blocks {

OneWayLeft::OneWayLeft() : PuffetBlock("puffet.blocks.OneWayLeft") {
    friction = 0;
    addRef("oneway");
    addRef("solid");
    allowsLEFT = true;
}

} // namespace puffet::blocks
