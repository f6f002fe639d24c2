#pragma once

#include <cstddef>

namespace zarn {

// Caps on level data read from outside. They bound the memory and time a hostile or broken level can
// cost; real levels stay far below them (built-in maps are about 35 x 35 tiles).
struct LevelDataLimits {
    static constexpr std::size_t MAX_DOCUMENT_BYTES = 16 * 1024 * 1024;
    static constexpr int MAX_MAP_TILES = 256;    // per side, for maps and tile layers
    static constexpr int MAX_TILE_PIXELS = 1024; // a map's tilewidth and tileheight
    static constexpr std::size_t MAX_TILESETS = 256;
    static constexpr std::size_t MAX_LAYERS = 64;
    static constexpr std::size_t MAX_OBJECTS = 4096;
    static constexpr std::size_t MAX_PROPERTIES = 64;    // per object
    static constexpr double MAX_COORDINATE_TILES = 1024; // |x| and |y| of an object
    static constexpr double MAX_OBJECT_TILES = 256;      // width and height of an object
    static constexpr double MAX_BOUNDS = 65536;          // boundsW, boundsH (tiles or pixels)
};

} // namespace zarn
