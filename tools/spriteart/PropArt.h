#pragma once

#include "Canvas.h"
#include "Recipes.h"

namespace spriteart {

// The single pictures of the main sheet: switches, buttons, portals, pipes, the grab field,
// nests, gravity-switched blocks, swingers, rotators, the chandelier, the caged Vaviz and the king.
FrameList propPictures(const RecipeBook& palette, const RecipeBook& characters);

} // namespace spriteart
