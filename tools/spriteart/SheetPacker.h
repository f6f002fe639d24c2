#pragma once

#include "Canvas.h"

#include <string>
#include <utility>
#include <vector>

namespace spriteart {

struct Placement {
    std::string name;
    int x, y, width, height;
};

// A packed sheet: every frame placed once. A name missing from an atlas cuts the sheet's top-left
// tile, so that corner is deliberate: the first frame, or with `blankCorner` an empty tile.
class PackedSheet {
public:
    static PackedSheet pack(const FrameList& frames, int width, int padding, bool blankCorner);

    const std::vector<Placement>& placements() const { return placements_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void writePng(const std::string& path) const;
    // SubTexture entries for every frame, then one per alias naming an already placed frame.
    void writeAtlas(const std::string& path, const std::string& imageName,
                    const std::vector<std::pair<std::string, std::string>>& aliases) const;

private:
    std::vector<Placement> placements_;
    FrameList frames_;
    int width_ = 0, height_ = 0;
};

} // namespace spriteart
