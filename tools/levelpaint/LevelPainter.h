#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levelpaint {

// A tileset family's painting rules: the auto-tiling sheet that paints solid ground (the 10 x 5 sheet
// whose tile at column c, row r answers a neighbour code, as the wall auto-painter lays it out), and
// the sheets of small decorations set on open floor.
struct Family {
    std::string ground;                   // e.g. "forest_dirt"
    std::vector<std::string> decorations; // 7 x 7 sheets of single items, e.g. "forest_bushroomsmixed"
    int decorationOneIn = 3;              // about one floor cell in this many gets an item
};

// The forest: earth with a grass top, and bushes and mushrooms along the floors.
Family forestFamily();

// The neighbour code of a ground cell: north 1, north-east 2, east 4, south-east 8, south 16,
// south-west 32, west 64, north-west 128, each set when that neighbour is ground too; a corner
// counts only with both of its sides. Cells outside the map count as ground.
int neighbourCode(const std::vector<bool>& ground, int width, int height, int x, int y);
// The tile index in the 10 x 5 sheet that answers a code; `variant` picks among the three looks of
// the fully surrounded code 255. -1 for a code the sheet lacks.
int groundTile(int code, unsigned variant);

// Rewrites a Tiled map: its objects are kept as they are (ids renumbered from 1), its tilesets and
// tile layers are replaced by the family's, painted from the walls ("puffet.blocks.Wall" objects)
// and the open cells beside them. The same objects always give the same art.
// Throws std::runtime_error for text that is not a map.
std::string paintMap(const std::string& mapText, const Family& family);

} // namespace levelpaint
