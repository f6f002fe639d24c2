#pragma once

#include "puffet/puzzles/PistonDown.h"
#include "puffet/puzzles/ReversedPiston.h"

namespace puffet::puzzles {

// PistonDown with its control the other way round: extended while off.
class PistonDownReversed : public ReversedPiston<PistonDown> {
public:
    PistonDownReversed() : ReversedPiston("puffet.puzzles.PistonDownReversed") {}
};

} // namespace puffet::puzzles
