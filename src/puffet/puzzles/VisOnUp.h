#pragma once

#include "puffet/puzzles/GravitySwitched.h"

namespace puffet::puzzles {

// A gravity-switched block solid only while gravity points up.
class VisOnUp : public GravitySwitched {
public:
    VisOnUp() : GravitySwitched("puffet.puzzles.VisOnUp", {KEY_W}) {}
};

} // namespace puffet::puzzles
