#pragma once

#include "puffet/puzzles/Switch.h"

namespace puffet::puzzles {

// A switch that turns on when a body passes it moving down and off when one passes the other way.
class SwitchDown : public Switch {
public:
    SwitchDown() : SwitchDown("puffet.puzzles.SwitchDown", "") {}

protected:
    SwitchDown(std::string className, const std::string& artSuffix)
        : Switch(std::move(className), "DOWN", "SwitchDown", artSuffix) {}
};

} // namespace puffet::puzzles
