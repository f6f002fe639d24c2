#pragma once

#include "Canvas.h"
#include "Recipes.h"

#include <string>

namespace spriteart {

// The whole character frame set of one sprite name, named "<spriteName>_<frame>": standing and
// moving for every facing and gravity, landing, winning, starting, dying and three idle tunes.
// Frames that carry a gravity letter are drawn turned so the feet point along that gravity; the
// others are drawn for gravity S (winning: for the exit's own side).
FrameList characterFrames(const std::string& spriteName, const CharacterLook& look);

} // namespace spriteart
