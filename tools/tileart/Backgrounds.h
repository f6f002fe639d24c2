#pragma once

#include "Recipe.h"

#include <string>

namespace tileart {

// Draws a world background (kind "landscape", "lab" or "space") and writes the PNG. Backgrounds stay
// low in contrast so the level's tiles and objects read clearly in front of them.
void paintBackground(const Section& section, const Recipe& recipe, const std::string& pngPath);

} // namespace tileart
