#pragma once

#include "puffet/puzzles/GravitySwitched.h"

namespace puffet::puzzles {

// A gravity-switched block open only while gravity points left.
class InvisOnLeft : public GravitySwitched {
public:
    InvisOnLeft() : GravitySwitched("puffet.puzzles.InvisOnLeft", {KEY_D, KEY_W, KEY_S}) {}
};

} // namespace puffet::puzzles
