/*
 * Sets up a frictionless solid, also tagged "oneway", that opens only the right direction.
 */
#include "puffet/blocks/OneWayRight.h"

namespace puffet::blocks {

OneWayRight::OneWayRight() : PuffetBlock("puffet.blocks.OneWayRight") {
    friction = 0;
    addRef("oneway");
    addRef("solid");
    allowsRIGHT = true;
}

} // namespace puffet::blocks
