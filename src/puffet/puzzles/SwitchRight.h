#pragma once

#include "puffet/puzzles/Switch.h"

namespace puffet::puzzles {

// A switch that turns on when a body passes it moving right and off when one passes the other way.
class SwitchRight : public Switch {
public:
    SwitchRight() : SwitchRight("puffet.puzzles.SwitchRight", "") {}

protected:
    SwitchRight(std::string className, const std::string& artSuffix)
        : Switch(std::move(className), "RIGHT", "SwitchRight", artSuffix) {}
};

} // namespace puffet::puzzles
