#pragma once

#include "puffet/blocks/Rotator.h"

namespace puffet::blocks {

// A five-tile bar centred on its anchor that stands vertical on the screen under every gravity.
class RotatorVert : public Rotator {
public:
    RotatorVert() : Rotator("puffet.blocks.RotatorVert", false) {}
};

} // namespace puffet::blocks
