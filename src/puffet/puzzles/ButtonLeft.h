#pragma once

#include "puffet/puzzles/Button.h"

namespace puffet::puzzles {

// A button whose pad faces left.
class ButtonLeft : public Button {
public:
    ButtonLeft() : Button("puffet.puzzles.ButtonLeft", "ButtonLeft") {}
};

} // namespace puffet::puzzles
