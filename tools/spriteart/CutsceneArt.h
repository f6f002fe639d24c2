#pragma once

#include "Canvas.h"
#include "GameFont.h"
#include "Recipes.h"

#include <memory>

namespace spriteart {

// The cutscenes' pictures (see assets/sprites/frontend.json): caption boards with lines of text, the
// three controls pictures and the props of the story.
//
//   caption   dark text on a light board: text ("\n" between lines), size, width (px, 0: fits), fill, ink
//   controls  device "keyboard", "gamepad" or "touch": what slides the hero and what turns the world
//   prop      shape "egg" (the levels' collectible, from the palette), "door" (the exit, open) or "heart",
//             "size" px square
std::shared_ptr<Canvas> captionPicture(const GameFont& font, const RecipeEntry& recipe);
std::shared_ptr<Canvas> controlsPicture(const GameFont& font, const RecipeEntry& recipe);
std::shared_ptr<Canvas> propPicture(const RecipeEntry& recipe, const RecipeBook& palette);

} // namespace spriteart
