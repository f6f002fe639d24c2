#pragma once

#include "puffet/base/PuffetBlock.h"

namespace puffet::blocks {

// A fixed block that kills the character touching it from any side; its direction only picks the art.
class Spikes : public PuffetBlock {
public:
    // A direction key code (37 to 40); any other value looks like a four-way block.
    explicit Spikes(int direction = 0);

    void initGfx() override { initGfxRect(spriteName); }
    void killPlayer(zarn::ZarnObj& body);
};

} // namespace puffet::blocks
