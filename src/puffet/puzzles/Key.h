#pragma once

#include "puffet/blocks/FourDir.h"

#include <string>

namespace puffet::puzzles {

// A loose block of one colour letter that opens the door of its letter by sliding into it. It bounces
// its picture against whatever it lands on.
class Key : public blocks::FourDir {
public:
    explicit Key(std::string letter = "A");

    std::string colourType; // "A" to "F"

    void initGfx() override;
    // The landing bounce toward the current gravity, then the loose block's sounds and gravity restart.
    void onCol(zarn::BroadcastEvent& message) override;
};

} // namespace puffet::puzzles
