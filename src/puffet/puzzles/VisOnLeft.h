#pragma once

#include "puffet/puzzles/GravitySwitched.h"

namespace puffet::puzzles {

// A gravity-switched block solid only while gravity points left.
class VisOnLeft : public GravitySwitched {
public:
    VisOnLeft() : GravitySwitched("puffet.puzzles.VisOnLeft", {KEY_A}) {}
};

} // namespace puffet::puzzles
