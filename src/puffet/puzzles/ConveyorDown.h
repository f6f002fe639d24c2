#pragma once

#include "puffet/puzzles/Conveyor.h"

namespace puffet::puzzles {

// A conveyor that drives the character down.
class ConveyorDown : public Conveyor {
public:
    ConveyorDown() : Conveyor("puffet.puzzles.ConveyorDown", "ConveyorDown") {
        addAffector("player", [this](zarn::ZarnObj& body) { convey(body); });
    }

    // The "player" affector, every frame the character lies wholly inside.
    void convey(zarn::ZarnObj& body) { _drive(body, 0, 4); }
};

} // namespace puffet::puzzles
