/*
 * Gives the block a single image, with the offset applied to the drawing alone.
 */
#include "puffet/blocks/Chandelier.h"

#include "puffet/base/BlockArt.h"
#include "puffet/base/PuffetStage.h"

namespace puffet::blocks {

void Chandelier::initGfx() {
    sprite = BlockArt::image("blocks/chandelier");
    sprite->y = -PuffetStage::_tileWidth / 2.0;
}

} // namespace puffet::blocks
