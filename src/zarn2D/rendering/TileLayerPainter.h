#pragma once

#include "platform/BitmapData.h"
#include "zarn2D/TmxProfile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zarn::rendering {

// Draws the tile layers of a map into one image of the whole level, tileSize pixels per cell. Cells it
// cannot draw (no tileset owns the id, the tileset has no image or one narrower than a tile) stay empty.
class TileLayerPainter {
public:
    // A tileset with its image, or without one when the assets have none.
    struct Sheet {
        const TmxProfile::Tileset* tileset = nullptr;
        std::shared_ptr<const platform::BitmapData> image;
    };

    // Any number of tilesets, flip bits, hidden layers. The image is the first layer's size; each layer
    // reads rows of its own width. nullptr when the map has no layer. Skipped cells are described in
    // `problems` when it is given, one line per cause.
    static std::shared_ptr<platform::BitmapData> paintTilesets(const TmxProfile& map,
                                                               const std::vector<Sheet>& sheets, int tileSize,
                                                               std::vector<std::string>* problems);

    // The same picture handed to `onBand` a band at a time, in order from the top, never kept whole:
    // each band is a strip of the picture's width as high as one row of cells (two when the tile size
    // is odd, so that every band starts on an even row), with the row of the picture it starts at; rows
    // of a band below the picture's last whole row of cells are blank. The band's pixels are rewritten
    // for the next. False, and no band, when the map has no layer.
    static bool
    paintTilesetsInBands(const TmxProfile& map, const std::vector<Sheet>& sheets, int tileSize,
                         std::vector<std::string>* problems,
                         const std::function<void(const platform::BitmapData& band, int top)>& onBand);

    // One sheet holding tile ids from 1, rows of the map's width, every layer drawn, no flips (a flagged
    // id names no tile). nullptr when the map has no layer.
    static std::shared_ptr<platform::BitmapData>
    paintSingleSheet(const TmxProfile& map, const platform::BitmapData& sheet, int tileSize);
};

} // namespace zarn::rendering
