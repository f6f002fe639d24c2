#pragma once

#include "puffet/puzzles/SwitchRight.h"

namespace puffet::puzzles {

// SwitchRight in its other colours.
class SwitchRightAlt : public SwitchRight {
public:
    SwitchRightAlt() : SwitchRight("puffet.puzzles.SwitchRightAlt", "_alt") {}
};

} // namespace puffet::puzzles
