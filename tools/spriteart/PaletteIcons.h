#pragma once

#include "Canvas.h"
#include "Recipes.h"

namespace spriteart {

// The level editor's palette pictures: each recipe entry shrinks a picture already drawn for the
// sheets (or draws the wall) onto a small square, with an optional badge that tells apart objects
// whose picture alone does not show their direction or turn.
FrameList paletteIcons(const RecipeBook& recipes, const FrameList& mainFrames, const FrameList& animFrames);

} // namespace spriteart
