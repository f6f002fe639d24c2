/*
 * Changes only the name and cycle given to Clockwise; the jumping is inherited.
 */
#include "puffet/enemies/CounterClockwise.h"

namespace puffet::enemies {

CounterClockwise::CounterClockwise(int direction)
    : Clockwise("puffet.enemies.CounterClockwise", {38, 37, 40, 39}, direction) {}

} // namespace puffet::enemies
