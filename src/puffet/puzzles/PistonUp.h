#pragma once

#include "puffet/puzzles/Piston.h"

namespace puffet::puzzles {

// A piston that extends up from its base at the bottom.
class PistonUp : public Piston {
public:
    PistonUp() : PistonUp("puffet.puzzles.PistonUp") {}

protected:
    explicit PistonUp(std::string className) : Piston(std::move(className), "DOWN", "PistonUp") {}
};

} // namespace puffet::puzzles
