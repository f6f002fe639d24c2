#pragma once

#include "puffet/puzzles/Button.h"

namespace puffet::puzzles {

// A button whose pad faces right.
class ButtonRight : public Button {
public:
    ButtonRight() : Button("puffet.puzzles.ButtonRight", "ButtonRight") {}
};

} // namespace puffet::puzzles
