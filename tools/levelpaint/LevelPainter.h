#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levelpaint {

// Some items of a 7 x 7 scatter sheet, whose columns each hold seven looks of one item.
struct Items {
    std::string tileset;      // e.g. "forest_bushroomsmixed"
    std::vector<int> columns; // the columns that hold the wanted items
};

// A tileset family's painting rules. The ground and shade sheets are 10 x 5 auto-tiling sheets (the
// tile at column c, row r answers a neighbour code, as the wall auto-painter lays it out); every
// other sheet is a 7 x 7 scatter sheet of single items.
struct Family {
    std::string ground;          // earth with its grass, e.g. "forest_dirt"
    std::string shade;           // a soft shadow laid over deeper earth, twice over the deepest
    Items stones;                // buried in deep earth
    Items fossils;               // rare finds in the deepest earth
    Items roots;                 // hanging into the earth below a floor's surface
    Items floor;                 // small growth on floors
    std::vector<Items> clusters; // bigger growth in clumps along floors, one sheet per clump
    Items ceiling;               // hanging under ceilings
};

// The forest: earth with a grass top that darkens with depth, stones, roots and fossils in it,
// grass, flowers, bushes and mushrooms along the floors, vines and roots under the ceilings.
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
// and the open cells beside them, in the layers "Ground", "Buried", "Shade 1" to "Shade 3" (each
// a step deeper), "Floor" and "Ceiling". The map's edge is the ground's edge. Decorations keep off
// the cells that objects occupy and off the exit's approach. The same objects always give the same
// art.
// Throws std::runtime_error for text that is not a map.
std::string paintMap(const std::string& mapText, const Family& family);

} // namespace levelpaint
