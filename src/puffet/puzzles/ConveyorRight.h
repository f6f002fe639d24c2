#pragma once

#include "puffet/puzzles/Conveyor.h"

namespace puffet::puzzles {

// A conveyor that drives the character right.
class ConveyorRight : public Conveyor {
public:
    ConveyorRight() : Conveyor("puffet.puzzles.ConveyorRight", "ConveyorRight") {
        addAffector("player", [this](zarn::ZarnObj& body) { convey(body); });
    }

    // The "player" affector, every frame the character lies wholly inside.
    void convey(zarn::ZarnObj& body) { _drive(body, 4, 0); }
};

} // namespace puffet::puzzles
