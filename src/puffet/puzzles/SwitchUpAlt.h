#pragma once

#include "puffet/puzzles/SwitchUp.h"

namespace puffet::puzzles {

// SwitchUp in its other colours.
class SwitchUpAlt : public SwitchUp {
public:
    SwitchUpAlt() : SwitchUp("puffet.puzzles.SwitchUpAlt", "_alt") {}
};

} // namespace puffet::puzzles
