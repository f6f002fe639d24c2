/*
 * Calls _becomeCharacter in the body, once the Player base is built.
 */
#include "puffet/players/Vaviz.h"

namespace puffet::players {

Vaviz::Vaviz() : Player("puffet.players.Vaviz", 1) {
    _becomeCharacter();
}

} // namespace puffet::players
