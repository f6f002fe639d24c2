#pragma once

#include "puffet/puzzles/GravitySwitched.h"

namespace puffet::puzzles {

// A gravity-switched block open only while gravity points up.
class InvisOnUp : public GravitySwitched {
public:
    InvisOnUp() : GravitySwitched("puffet.puzzles.InvisOnUp", {KEY_A, KEY_D, KEY_S}) {}
};

} // namespace puffet::puzzles
