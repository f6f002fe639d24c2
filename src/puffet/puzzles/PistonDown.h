#pragma once

#include "puffet/puzzles/Piston.h"

namespace puffet::puzzles {

// A piston that extends down from its base on the top.
class PistonDown : public Piston {
public:
    PistonDown() : PistonDown("puffet.puzzles.PistonDown") {}

protected:
    explicit PistonDown(std::string className) : Piston(std::move(className), "UP", "PistonDown") {}
};

} // namespace puffet::puzzles
