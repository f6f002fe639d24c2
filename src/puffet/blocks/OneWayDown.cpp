/*
 * Sets up a frictionless solid, also tagged "oneway", that opens only the down direction.
 */
#include "puffet/blocks/OneWayDown.h"

namespace puffet::blocks {

OneWayDown::OneWayDown() : PuffetBlock("puffet.blocks.OneWayDown") {
    friction = 0;
    addRef("oneway");
    addRef("solid");
    allowsDOWN = true;
}

} // namespace puffet::blocks
