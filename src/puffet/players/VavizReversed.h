#pragma once

#include "puffet/players/PlayerReversed.h"

namespace puffet::players {

// The mirrored partner that level documents name on levels of odd index.
class VavizReversed : public PlayerReversed {
public:
    VavizReversed();
};

} // namespace puffet::players
