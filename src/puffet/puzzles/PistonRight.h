#pragma once

#include "puffet/puzzles/Piston.h"

namespace puffet::puzzles {

// A piston that extends right from its base on the left.
class PistonRight : public Piston {
public:
    PistonRight() : PistonRight("puffet.puzzles.PistonRight") {}

protected:
    explicit PistonRight(std::string className) : Piston(std::move(className), "LEFT", "PistonRight") {}
};

} // namespace puffet::puzzles
