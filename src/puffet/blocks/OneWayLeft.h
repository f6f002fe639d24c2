#pragma once

#include "puffet/base/PuffetBlock.h"

namespace puffet::blocks {

// A fixed block that movers moving left pass through and every other mover stops against.
class OneWayLeft : public PuffetBlock {
public:
    OneWayLeft();

    void initGfx() override { initGfxRect("OneWayLeft"); }
};

} // namespace puffet::blocks
