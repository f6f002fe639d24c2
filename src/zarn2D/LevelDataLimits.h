#pragma once

#include <cstddef>

namespace zarn {

// Caps on level data read from outside. They bound the memory and time a hostile or broken level can
// cost; real levels stay far below them (built-in maps are about 35 x 35 tiles).
struct LevelDataLimits {
    // What a level start costs grows with the tile cells of every layer and with the objects. The
    // largest built-in level has 4536 cells over its layers and 52 objects; ten times each keeps any
    // accepted map within ten times its start-up work.
    static constexpr std::size_t MAX_LAYER_CELLS = 10 * 4536; // width x height summed over tile layers
    static constexpr std::size_t MAX_OBJECTS = 10 * 52;
    static constexpr std::size_t MAX_DOCUMENT_BYTES = 16 * 1024 * 1024;
    static constexpr int MAX_MAP_TILES = 256;    // per side, for maps and tile layers
    static constexpr int MAX_TILE_PIXELS = 1024; // a map's tilewidth and tileheight
    static constexpr std::size_t MAX_TILESETS = 256;
    static constexpr std::size_t MAX_LAYERS = 64;
    static constexpr std::size_t MAX_PROPERTIES = 64;    // per object
    static constexpr double MAX_COORDINATE_TILES = 1024; // |x| and |y| of an object
    static constexpr double MAX_OBJECT_TILES = 256;      // width and height of an object
    static constexpr double MAX_BOUNDS = 65536;          // boundsW, boundsH (tiles or pixels)
};

} // namespace zarn
