#pragma once

#include "puffet/puzzles/Piston.h"

namespace puffet::puzzles {

// A piston that extends left from its base on the right.
class PistonLeft : public Piston {
public:
    PistonLeft() : PistonLeft("puffet.puzzles.PistonLeft") {}

protected:
    explicit PistonLeft(std::string className) : Piston(std::move(className), "RIGHT", "PistonLeft") {}
};

} // namespace puffet::puzzles
