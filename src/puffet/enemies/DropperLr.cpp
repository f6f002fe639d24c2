#include "puffet/enemies/DropperLr.h"

#include "puffet/enemies/DropLine.h"

namespace puffet::enemies {

namespace {

constexpr int GRAVITIES[] = {65, 68}; // A and D

} // namespace

DropperLr::DropperLr() : PuffetEnemy("puffet.enemies.DropperLr") {
    _diesByLasers();
}

void DropperLr::updatePos() {
    // Started afresh every frame the character stays in line, so it keeps the slide's first pace.
    if (const int arrow = DropLine::toward(*this, GRAVITIES)) PuffetEnemy::respondString(arrow);
    PuffetEnemy::updatePos();
}

} // namespace puffet::enemies
