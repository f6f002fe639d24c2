/*
 * Passes its class name to PlayerReversed and adds the "player" tag.
 */
#include "puffet/players/VavizReversed.h"

namespace puffet::players {

VavizReversed::VavizReversed() : PlayerReversed("puffet.players.VavizReversed") {
    addRef("player");
}

} // namespace puffet::players
