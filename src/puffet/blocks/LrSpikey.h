/*
 * Puts the player-killing SpikeyBlock layer over the horizontal block, keeping its movement and
 * sounds.
 */
#pragma once

#include "puffet/blocks/Lr.h"
#include "puffet/blocks/SpikeyBlock.h"

namespace puffet::blocks {

class LrSpikey : public SpikeyBlock<Lr> {
public:
    LrSpikey() : SpikeyBlock("puffet.blocks.LrSpikey", "LrSpikey") {}
};

} // namespace puffet::blocks
