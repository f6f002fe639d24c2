#pragma once

#include "puffet/puzzles/PistonLeft.h"
#include "puffet/puzzles/ReversedPiston.h"

namespace puffet::puzzles {

// PistonLeft with its control the other way round: extended while off.
class PistonLeftReversed : public ReversedPiston<PistonLeft> {
public:
    PistonLeftReversed() : ReversedPiston("puffet.puzzles.PistonLeftReversed") {}
};

} // namespace puffet::puzzles
