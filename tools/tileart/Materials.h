#pragma once

#include "TileStyle.h"

#include <cairo.h>

namespace tileart {

// Paints the material named by style.fill over the whole tile square. Every material tiles with itself
// and with its mirror images (nothing cut at a tile side that the next copy would not continue), so
// the inside of any shape tile joins its neighbours; small marks that keep off the sides change with
// `tile`. Throws std::runtime_error for an unknown name.
void paintMaterial(cairo_t* cr, const TileStyle& style, int tile);

// A small extra near the middle (pebbles, a crack, a light patch) that tells a second look of a fill
// tile from the first without touching the tile's sides.
void paintAccent(cairo_t* cr, const TileStyle& style, int variant);

} // namespace tileart
