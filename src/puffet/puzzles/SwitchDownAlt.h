#pragma once

#include "puffet/puzzles/SwitchDown.h"

namespace puffet::puzzles {

// SwitchDown in its other colours.
class SwitchDownAlt : public SwitchDown {
public:
    SwitchDownAlt() : SwitchDown("puffet.puzzles.SwitchDownAlt", "_alt") {}
};

} // namespace puffet::puzzles
