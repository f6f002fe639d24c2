#pragma once

#include "TileStyle.h"

#include <string>

namespace tileart {

// Draws every tile of a tileset (its layout and painters chosen by the style) and writes the PNG.
// Throws std::runtime_error when the style is inconsistent or the file cannot be written.
void paintTileset(const TileStyle& style, const std::string& pngPath);

} // namespace tileart
