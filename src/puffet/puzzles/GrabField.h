#pragma once

#include "puffet/base/PuffetBlock.h"

namespace puffet::puzzles {

// A field that catches the character at its corner and holds it there, spinning, until a new arrow
// key moves it on. The stage's grab check frees it once the character has left.
class GrabField : public PuffetBlock {
public:
    GrabField();

    bool hasGrabbed = false;

    void initGfx() override { initGfxFill("GrabField"); }
    // The "player" affector (a body) and the stage's re-check (null): the catch; every touch of the
    // character also tests whether the exit may open.
    void invalidate(zarn::ZarnObj* body);
    void validate() { hasGrabbed = false; }
};

} // namespace puffet::puzzles
