#pragma once

#include "puffet/players/Player.h"

namespace puffet::players {

// The second character: plays the levels of odd index, art from skin slot 1.
class Vaviz : public Player {
public:
    Vaviz();
};

} // namespace puffet::players
