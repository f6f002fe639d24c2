#pragma once

#include "puffet/base/PuffetBlock.h"

namespace puffet::blocks {

// A fixed block that movers moving right pass through and every other mover stops against.
class OneWayRight : public PuffetBlock {
public:
    OneWayRight();

    void initGfx() override { initGfxRect("OneWayRight"); }
};

} // namespace puffet::blocks
