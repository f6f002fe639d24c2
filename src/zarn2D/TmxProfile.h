#pragma once

#include "zarn2D/Z2dDocument.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// A Tiled TMX map as the game reads it: the map's size, its tilesets by first id and name, its CSV tile
// layers, and its object groups of typed objects in pixels. Everything else in the file is ignored.
struct TmxProfile {
    struct Tileset {
        uint32_t firstgid = 1;
        std::string name; // the tileset's image is found under this name (tilesetAssetName)

        bool operator==(const Tileset&) const = default;
    };

    struct Layer {
        std::string name;
        int width = 0, height = 0; // tiles
        bool visible = true;
        std::vector<uint32_t> gids; // global tile ids with their flip bits, row by row from the top left

        bool operator==(const Layer&) const = default;
    };

    struct Object {
        std::string type;
        double x = 0, y = 0, width = 0, height = 0; // pixels
        std::vector<Z2dProperty> properties;

        bool operator==(const Object&) const = default;
    };

    struct ObjectGroup {
        std::string name;
        std::vector<Object> objects;

        bool operator==(const ObjectGroup&) const = default;
    };

    int width = 0, height = 0;         // tiles
    int tileWidth = 0, tileHeight = 0; // pixels
    std::vector<Tileset> tilesets;
    std::vector<Layer> layers;
    std::vector<ObjectGroup> objectGroups;

    // Reads and checks a map's XML text. Throws LevelDataError, naming the element at fault, for broken
    // XML, a DOCTYPE, missing or out-of-range sizes (tile sizes and layer sizes must be positive, no side
    // above LevelDataLimits::MAX_MAP_TILES, no more than MAX_LAYER_CELLS over all layers), tile data in
    // any encoding but CSV, tile ids that are not numbers, and objects whose position or size in tiles
    // is out of range.
    static TmxProfile parse(std::string_view xml);

    bool operator==(const TmxProfile&) const = default;
};

} // namespace zarn
