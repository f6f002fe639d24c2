#pragma once

#include "puffet/players/PlayerReversed.h"

namespace puffet::players {

// The mirrored partner that level documents name on levels of even index.
class PuffetReversed : public PlayerReversed {
public:
    PuffetReversed();
};

} // namespace puffet::players
