#pragma once

#include "Canvas.h"
#include "Recipes.h"

namespace spriteart {

// Every 4 x 4-tile template of the block recipes (assets/sprites/blocks.json), plus the door
// glyphs. A template holds a one-tile block in cell (0, 0), a one-tile-wide column in cells
// (0, 1..3), a one-tile-high row in cells (1..3, 0) and a 3 x 3 block in the rest, each drawn as
// one whole piece so its cut cells join up at any size. "FourDir" comes first.
FrameList blockTemplates(const RecipeBook& blocks, const RecipeBook& palette);

// A stamped colour-letter symbol with an outline.
void paintSymbol(cairo_t* cr, const std::string& symbol, double cx, double cy, double size, const Color& fill,
                 const Color& line);

} // namespace spriteart
