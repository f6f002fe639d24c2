#pragma once

#include "puffet/puzzles/PistonUp.h"
#include "puffet/puzzles/ReversedPiston.h"

namespace puffet::puzzles {

// PistonUp with its control the other way round: extended while off.
class PistonUpReversed : public ReversedPiston<PistonUp> {
public:
    PistonUpReversed() : ReversedPiston("puffet.puzzles.PistonUpReversed") {}
};

} // namespace puffet::puzzles
