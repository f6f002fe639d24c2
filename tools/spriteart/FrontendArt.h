#pragma once

#include "Canvas.h"
#include "GameFont.h"
#include "Recipes.h"

namespace spriteart {

// The front end's pictures of the main sheet (see assets/sprites/frontend.json): button looks,
// button labels and level numbers in the game font, the slider's track, the two logos, and the
// letters and heroes of the title clips.
FrameList frontendPictures(const RecipeBook& frontend, const RecipeBook& characters,
                           const RecipeBook& palette, const GameFont& font);

} // namespace spriteart
