#pragma once

#include "puffet/puzzles/Switch.h"

namespace puffet::puzzles {

// A switch that turns on when a body passes it moving up and off when one passes the other way.
class SwitchUp : public Switch {
public:
    SwitchUp() : SwitchUp("puffet.puzzles.SwitchUp", "") {}

protected:
    SwitchUp(std::string className, const std::string& artSuffix)
        : Switch(std::move(className), "UP", "SwitchUp", artSuffix) {}
};

} // namespace puffet::puzzles
