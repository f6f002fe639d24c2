#pragma once

#include "puffet/puzzles/Button.h"

namespace puffet::puzzles {

// A button whose pad faces down.
class ButtonDown : public Button {
public:
    ButtonDown() : Button("puffet.puzzles.ButtonDown", "ButtonDown") {}
};

} // namespace puffet::puzzles
