/*
 * Puts the player-killing SpikeyBlock layer over the vertical block, keeping its movement and
 * sounds.
 */
#pragma once

#include "puffet/blocks/SpikeyBlock.h"
#include "puffet/blocks/Ud.h"

namespace puffet::blocks {

class UdSpikey : public SpikeyBlock<Ud> {
public:
    UdSpikey() : SpikeyBlock("puffet.blocks.UdSpikey", "UdSpikey") {}
};

} // namespace puffet::blocks
