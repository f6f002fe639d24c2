#pragma once

#include "puffet/puzzles/Button.h"

namespace puffet::puzzles {

// A button whose pad faces up.
class ButtonUp : public Button {
public:
    ButtonUp() : Button("puffet.puzzles.ButtonUp", "ButtonUp") {}
};

} // namespace puffet::puzzles
