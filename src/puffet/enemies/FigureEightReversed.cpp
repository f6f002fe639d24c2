/*
 * Passes FigureEight the same cycles with their halves swapped, so the downward loop comes first.
 */
#include "puffet/enemies/FigureEightReversed.h"

namespace puffet::enemies {

FigureEightReversed::FigureEightReversed(int side)
    : FigureEight("puffet.enemies.FigureEightReversed",
                  {{37, 40, 39, 38, 37, 38, 39, 40}, {39, 40, 37, 38, 39, 38, 37, 40}}, side) {}

} // namespace puffet::enemies
