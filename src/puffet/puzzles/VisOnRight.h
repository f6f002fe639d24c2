#pragma once

#include "puffet/puzzles/GravitySwitched.h"

namespace puffet::puzzles {

// A gravity-switched block solid only while gravity points right.
class VisOnRight : public GravitySwitched {
public:
    VisOnRight() : GravitySwitched("puffet.puzzles.VisOnRight", {KEY_D}) {}
};

} // namespace puffet::puzzles
