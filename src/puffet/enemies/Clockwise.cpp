/*
 * Sets up a jumper by handing the enemy base a cycle of arrow codes; the protected constructor
 * lets a subclass supply another order.
 */
#include "puffet/enemies/Clockwise.h"

namespace puffet::enemies {

Clockwise::Clockwise(int direction) : Clockwise("puffet.enemies.Clockwise", {38, 39, 40, 37}, direction) {}

Clockwise::Clockwise(std::string className, std::vector<int> cycle, int direction)
    : PuffetEnemy(std::move(className)) {
    _diesByLasers();
    spriteName = "Robot";
    dirArray = std::move(cycle);
    // Zero skips the search and leaves the cycle as it was given.
    if (direction != 0) findDirInArray(direction);
}

void Clockwise::respondString(int direction) {
    respondStringTweened(direction);
}

void Clockwise::updateFace_standing() {
    _standOrFall({"DOWN", "RIGHT", "UP", "LEFT"}, false);
}

} // namespace puffet::enemies
