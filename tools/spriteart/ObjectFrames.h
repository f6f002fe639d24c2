#pragma once

#include "Canvas.h"
#include "Recipes.h"

namespace spriteart {

// The animated level objects of the animation sheet: keys of the six letters with their landing
// squashes, the four exits (spinning and opening), the egg, the squisher's poses and in-betweens,
// the riser traps and the chaser.
FrameList objectFrames(const RecipeBook& palette);

// The egg of palette entry `egg` in a 32 x 32 space, at `phase` (radians) of its wobble and glint.
void paintEgg(cairo_t* cr, const RecipeEntry& egg, double phase);

} // namespace spriteart
