/*
 * Slides with the player's arrows: a frame step first lets respondPlayer start a move, then runs
 * the common enemy step.
 */
#include "puffet/enemies/MovePlayer.h"

namespace puffet::enemies {

MovePlayer::MovePlayer() : MovePlayer("puffet.enemies.MovePlayer") {}

MovePlayer::MovePlayer(std::string className) : PuffetEnemy(std::move(className)) {
    _diesByLasers();
}

void MovePlayer::updatePos() {
    respondPlayer();
    PuffetEnemy::updatePos();
}

void MovePlayer::updateFace_standing() {
    _standOrFall({"DOWN", "RIGHT", "UP", "LEFT"}, false);
}

} // namespace puffet::enemies
