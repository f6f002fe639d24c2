#pragma once

#include "puffet/puzzles/SwitchLeft.h"

namespace puffet::puzzles {

// SwitchLeft in its other colours.
class SwitchLeftAlt : public SwitchLeft {
public:
    SwitchLeftAlt() : SwitchLeft("puffet.puzzles.SwitchLeftAlt", "_alt") {}
};

} // namespace puffet::puzzles
