#pragma once

#include "puffet/players/Player.h"

namespace puffet::players {

// The first character: plays the levels of even index, art from skin slot 0.
class Puffet : public Player {
public:
    Puffet();
};

} // namespace puffet::players
