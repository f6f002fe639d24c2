/*
 * Sets up a frictionless solid that keeps the base class's step and drawing.
 */
#include "puffet/blocks/Wall.h"

namespace puffet::blocks {

Wall::Wall(std::string className) : PuffetBlock(std::move(className)) {
    friction = 0;
    addRef("solid");
}

} // namespace puffet::blocks
