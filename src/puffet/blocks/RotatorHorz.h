#pragma once

#include "puffet/blocks/Rotator.h"

namespace puffet::blocks {

// A five-tile bar centred on its anchor that lies horizontal on the screen under every gravity.
class RotatorHorz : public Rotator {
public:
    RotatorHorz() : Rotator("puffet.blocks.RotatorHorz", true) {}
};

} // namespace puffet::blocks
