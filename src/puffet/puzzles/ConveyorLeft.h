#pragma once

#include "puffet/puzzles/Conveyor.h"

namespace puffet::puzzles {

// A conveyor that drives the character left.
class ConveyorLeft : public Conveyor {
public:
    ConveyorLeft() : Conveyor("puffet.puzzles.ConveyorLeft", "ConveyorLeft") {
        addAffector("player", [this](zarn::ZarnObj& body) { convey(body); });
    }

    // The "player" affector, every frame the character lies wholly inside.
    void convey(zarn::ZarnObj& body) { _drive(body, -4, 0); }
};

} // namespace puffet::puzzles
