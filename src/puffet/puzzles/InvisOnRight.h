#pragma once

#include "puffet/puzzles/GravitySwitched.h"

namespace puffet::puzzles {

// A gravity-switched block open only while gravity points right.
class InvisOnRight : public GravitySwitched {
public:
    InvisOnRight() : GravitySwitched("puffet.puzzles.InvisOnRight", {KEY_A, KEY_W, KEY_S}) {}
};

} // namespace puffet::puzzles
