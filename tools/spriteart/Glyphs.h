#pragma once

#include "Canvas.h"

#include <string>

namespace spriteart {

// Small symbols drawn on tiles, each centred on cx, cy and about `size` px across. They are
// filled in `ink` with a thin light edge below-right, so they read as stamped into the surface.
void paintGlyph(cairo_t* cr, const std::string& glyph, double cx, double cy, double size, const Color& ink,
                Side towards = Side::Up);
// The shape of a colour letter: circle, square, triangle, diamond, star, heart, ring.
void symbolPath(cairo_t* cr, const std::string& symbol, double cx, double cy, double size);

} // namespace spriteart
