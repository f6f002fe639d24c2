/*
 * Replaces the inherited drawing with the single image "marshcage".
 */
#include "puffet/blocks/VavizInCage.h"

#include "puffet/base/BlockArt.h"

namespace puffet::blocks {

void VavizInCage::initGfx() {
    sprite = BlockArt::image("marshcage");
}

} // namespace puffet::blocks
