/*
 * Swaps in respondPlayerReversed before the common enemy step and inherits the rest from
 * MovePlayer.
 */
#include "puffet/enemies/MovePlayerReversed.h"

namespace puffet::enemies {

MovePlayerReversed::MovePlayerReversed() : MovePlayer("puffet.enemies.MovePlayerReversed") {}

void MovePlayerReversed::updatePos() {
    respondPlayerReversed();
    PuffetEnemy::updatePos();
}

} // namespace puffet::enemies
