#pragma once

#include "Canvas.h"
#include "Recipes.h"

namespace spriteart {

// The final meeting: eleven 64 x 64 frames "endAnim_endAnim_01" to "_11" of the two heroes stepping
// together, hugging, and a heart rising over them. The character's tile is the middle 32 x 32.
FrameList hugFrames(const RecipeBook& characters);

} // namespace spriteart
