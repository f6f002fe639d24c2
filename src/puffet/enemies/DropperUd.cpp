#include "puffet/enemies/DropperUd.h"

#include "puffet/enemies/DropLine.h"

namespace puffet::enemies {

namespace {

constexpr int GRAVITIES[] = {87, 83}; // W and S

} // namespace

DropperUd::DropperUd() : PuffetEnemy("puffet.enemies.DropperUd") {
    _diesByLasers();
}

void DropperUd::updatePos() {
    // Started afresh every frame the character stays in line, so it keeps the slide's first pace.
    if (const int arrow = DropLine::toward(*this, GRAVITIES)) PuffetEnemy::respondString(arrow);
    PuffetEnemy::updatePos();
}

} // namespace puffet::enemies
