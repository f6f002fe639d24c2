#pragma once

#include "puffet/puzzles/GravitySwitched.h"

namespace puffet::puzzles {

// A gravity-switched block open only while gravity points down.
class InvisOnDown : public GravitySwitched {
public:
    InvisOnDown() : GravitySwitched("puffet.puzzles.InvisOnDown", {KEY_A, KEY_D, KEY_W}) {}
};

} // namespace puffet::puzzles
