#pragma once

#include "puffet/puzzles/Switch.h"

namespace puffet::puzzles {

// A switch that turns on when a body passes it moving left and off when one passes the other way.
class SwitchLeft : public Switch {
public:
    SwitchLeft() : SwitchLeft("puffet.puzzles.SwitchLeft", "") {}

protected:
    SwitchLeft(std::string className, const std::string& artSuffix)
        : Switch(std::move(className), "LEFT", "SwitchLeft", artSuffix) {}
};

} // namespace puffet::puzzles
