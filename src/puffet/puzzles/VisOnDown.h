#pragma once

#include "puffet/puzzles/GravitySwitched.h"

namespace puffet::puzzles {

// A gravity-switched block solid only while gravity points down.
class VisOnDown : public GravitySwitched {
public:
    VisOnDown() : GravitySwitched("puffet.puzzles.VisOnDown", {KEY_S}) {}
};

} // namespace puffet::puzzles
