/*
 * Calls _becomeCharacter in the body, once the Player base is built.
 */
#include "puffet/players/Puffet.h"

namespace puffet::players {

Puffet::Puffet() : Player("puffet.players.Puffet", 0) {
    _becomeCharacter();
}

} // namespace puffet::players
