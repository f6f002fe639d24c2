#pragma once

#include <string>
#include <vector>

namespace tileart {

// Lays PNG images out in rows under a title, each labelled with its file name and drawn over a
// checkerboard so transparent parts show, and writes the sheet as PNG. Throws std::runtime_error.
void writeContactSheet(const std::string& title, const std::vector<std::string>& images,
                       const std::string& pngPath);

} // namespace tileart
