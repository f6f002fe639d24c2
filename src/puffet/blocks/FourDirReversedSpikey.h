/*
 * Puts the SpikeyBlock template over the block that slides against gravity, supplying only its two
 * names.
 */
#pragma once

#include "puffet/blocks/FourDirReversed.h"
#include "puffet/blocks/SpikeyBlock.h"

namespace puffet::blocks {

class FourDirReversedSpikey : public SpikeyBlock<FourDirReversed> {
public:
    FourDirReversedSpikey() : SpikeyBlock("puffet.blocks.FourDirReversedSpikey", "FourDirReversedSpikey") {}
};

} // namespace puffet::blocks
