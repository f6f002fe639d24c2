#pragma once

#include "Canvas.h"

#include <string>
#include <utility>
#include <vector>

namespace spriteart {

// Everything drawn for the two sheets; the first main frame is the sheet's top-left picture.
struct SheetContents {
    FrameList mainFrames;
    FrameList animFrames;
    std::vector<std::pair<std::string, std::string>> animAliases; // extra name -> drawn frame
};

// The front end's labels are set in the font at `fontPath`.
SheetContents drawSheetContents(const std::string& recipeDir, const std::string& fontPath);

} // namespace spriteart
