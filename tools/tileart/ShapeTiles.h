#pragma once

#include "TileStyle.h"

#include <cairo.h>

namespace tileart {

// Which sides of a shape tile face open cells, from its neighbour code, and at which corners an open
// diagonal neighbour needs an inside corner (both sides beside it closed).
struct OpenSides {
    bool n = false, e = false, s = false, w = false;
    bool notchNE = false, notchSE = false, notchSW = false, notchNW = false;

    static OpenSides of(int code);
};

// A solid piece of the material: outlined and rimmed along its open sides, rounded where two open
// sides meet, with an inside corner where only a diagonal neighbour is open. The rim runs the same
// width on every side, so flipped and turned copies meet their neighbours.
void paintSolidTile(cairo_t* cr, const TileStyle& style, int code, int variant);

// A pipe joining the sides whose neighbours are set; bends are round when the style says so.
void paintPipeTile(cairo_t* cr, const TileStyle& style, int code);

} // namespace tileart
