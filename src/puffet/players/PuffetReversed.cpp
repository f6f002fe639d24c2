/*
 * Passes its class name to PlayerReversed and adds the "player" tag.
 */
#include "puffet/players/PuffetReversed.h"

namespace puffet::players {

PuffetReversed::PuffetReversed() : PlayerReversed("puffet.players.PuffetReversed") {
    addRef("player");
}

} // namespace puffet::players
