#pragma once

#include "puffet/base/PuffetBlock.h"

namespace puffet::blocks {

// A fixed block that movers moving down pass through and every other mover stops against.
class OneWayDown : public PuffetBlock {
public:
    OneWayDown();

    void initGfx() override { initGfxRect("OneWayDown"); }
};

} // namespace puffet::blocks
