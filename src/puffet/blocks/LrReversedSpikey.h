/*
 * Puts the player-killing SpikeyBlock layer over the reversed horizontal block, whose movement it
 * keeps, under its own class name and art.
 */
#pragma once

#include "puffet/blocks/LrReversed.h"
#include "puffet/blocks/SpikeyBlock.h"

namespace puffet::blocks {

class LrReversedSpikey : public SpikeyBlock<LrReversed> {
public:
    LrReversedSpikey() : SpikeyBlock("puffet.blocks.LrReversedSpikey", "LrReversedSpikey") {}
};

} // namespace puffet::blocks
