/*
 * Gives a slider one of two eight-step cycles, picked by side. Side 37 goes left, up, right, down,
 * then left, down, right, up, so the second loop turns the opposite way.
 */
#include "puffet/enemies/FigureEight.h"

namespace puffet::enemies {

FigureEight::FigureEight(int side)
    : FigureEight("puffet.enemies.FigureEight",
                  {{37, 38, 39, 40, 37, 40, 39, 38}, {39, 38, 37, 40, 39, 40, 37, 38}}, side) {}

FigureEight::FigureEight(std::string className, const Loops& loops, int side)
    : PuffetEnemy(std::move(className)) {
    _diesByLasers();
    if (side == 37) dirArray = loops.left;
    if (side == 39) dirArray = loops.right;
}

void FigureEight::updateFace_standing() {
    _standOrFall({"DOWN", "RIGHT", "UP", "LEFT"}, false);
}

} // namespace puffet::enemies
