/*
 * Puts the SpikeyBlock template over the ordinary four-way block, supplying only its names.
 */
#pragma once

#include "puffet/blocks/FourDir.h"
#include "puffet/blocks/SpikeyBlock.h"

namespace puffet::blocks {

class FourDirSpikey : public SpikeyBlock<FourDir> {
public:
    FourDirSpikey() : SpikeyBlock("puffet.blocks.FourDirSpikey", "FourDirSpikey") {}
};

} // namespace puffet::blocks
