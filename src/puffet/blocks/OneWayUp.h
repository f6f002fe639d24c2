#pragma once

#include "puffet/base/PuffetBlock.h"

namespace puffet::blocks {

// A fixed block that movers moving up pass through and every other mover stops against.
class OneWayUp : public PuffetBlock {
public:
    OneWayUp();

    void initGfx() override { initGfxRect("OneWayUp"); }
};

} // namespace puffet::blocks
