/*
 * Sets up a frictionless solid, also tagged "oneway", that opens only the up direction.
 */
#include "puffet/blocks/OneWayUp.h"

namespace puffet::blocks {

OneWayUp::OneWayUp() : PuffetBlock("puffet.blocks.OneWayUp") {
    friction = 0;
    addRef("oneway");
    addRef("solid");
    allowsUP = true;
}

} // namespace puffet::blocks
