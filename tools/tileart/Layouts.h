#pragma once

#include <string>
#include <vector>

namespace tileart {

// What one tile of a tileset shows.
struct Cell {
    enum class Role { Shape, Item, Swatch, Marker };
    Role role = Role::Shape;
    // Shape tiles: the 8-bit neighbour code the tile is drawn for (north 1, north-east 2, east 4,
    // south-east 8, south 16, south-west 32, west 64, north-west 128; a diagonal counts only with both
    // of its sides). Variant > 0 marks a second look of the same code.
    int code = 0;
    int variant = 0; // for items, swatches and markers: the tile's index
};

// The tiles of a layout, row by row from the top left. "blob" (10 x 5) is the wall auto-painter's
// sheet; "blob7" (7 x 7) holds the same 47 codes grouped for painting by hand; "scatter", "swatch" and
// "markers" fill any grid. Throws std::runtime_error for an unknown layout or a wrong grid size.
std::vector<Cell> layoutCells(const std::string& layout, int columns, int rows);

} // namespace tileart
