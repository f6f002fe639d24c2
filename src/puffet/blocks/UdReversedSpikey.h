/*
 * Puts the player-killing SpikeyBlock layer over the reversed vertical block, whose movement it
 * keeps, under its own class name and art.
 */
#pragma once

#include "puffet/blocks/SpikeyBlock.h"
#include "puffet/blocks/UdReversed.h"

namespace puffet::blocks {

class UdReversedSpikey : public SpikeyBlock<UdReversed> {
public:
    UdReversedSpikey() : SpikeyBlock("puffet.blocks.UdReversedSpikey", "UdReversedSpikey") {}
};

} // namespace puffet::blocks
