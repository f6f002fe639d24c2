#pragma once

#include "puffet/puzzles/PistonRight.h"
#include "puffet/puzzles/ReversedPiston.h"

namespace puffet::puzzles {

// PistonRight with its control the other way round: extended while off.
class PistonRightReversed : public ReversedPiston<PistonRight> {
public:
    PistonRightReversed() : ReversedPiston("puffet.puzzles.PistonRightReversed") {}
};

} // namespace puffet::puzzles
