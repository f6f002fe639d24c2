#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levelpaint {

// A tileset and its grid of 32-pixel tiles: 10 x 5 or 7 x 7. An empty name means "none".
struct Sheet {
    std::string tileset;
    int columns = 7;
    int rows() const { return columns == 10 ? 5 : 7; }
};

// Some items of a 7 x 7 scatter sheet, whose columns each hold seven looks of one item.
struct Items {
    std::string tileset;      // e.g. "forest_bushroomsmixed"; empty: none
    std::vector<int> columns; // the columns that hold the wanted items
};

// A tileset family's painting rules. The terrain sheets are auto-tiling sheets (the tile at a place
// answers a neighbour code, in the 10 x 5 or the 7 x 7 layout of tools/common/BlobLayouts.h); the
// items come from 7 x 7 scatter sheets. Roles with no sheet are not painted.
struct Family {
    Sheet ground;                 // the skin of every wall, e.g. earth with its grass
    Sheet shade;                  // a soft shadow laid over deeper ground, twice over the deepest
    Sheet core;                   // what the deep ground is built of, laid over the skin
    Sheet ledge;                  // floors one tile thick with air above and below, instead of the skin
    Sheet pillar;                 // walls one tile wide with air left and right, instead of the skin
    std::vector<Sheet> runs;      // straight runs through the deep ground (pipes, veins), a sheet each
    Items stones;                 // buried in deep earth
    Items fossils;                // rare finds in the deepest earth
    Items roots;                  // hanging into the earth below a floor's surface
    Items carvings;               // marks on the core, in place of stones
    Items floor;                  // small growth on floors
    int floorFifths = 3;          // how many floor cells in five, outside the clumps, grow it
    std::vector<Items> clusters;  // bigger growth in clumps along floors, one sheet per clump
    Items ceiling;                // hanging under ceilings
    std::vector<Sheet> alsoNamed; // tilesets the world's maps name though nothing is painted with them
    bool objectsFirst = false;    // the object group stands right after the tilesets, before the art
};

// The neighbour code of a ground cell: north 1, north-east 2, east 4, south-east 8, south 16,
// south-west 32, west 64, north-west 128, each set when that neighbour is ground too; a corner
// counts only with both of its sides. Cells outside the map count as ground.
int neighbourCode(const std::vector<bool>& ground, int width, int height, int x, int y);
// The tile index in an auto-tiling sheet of `columns` 10 or 7 that answers a code; `variant` picks
// among the three looks of the fully surrounded code 255. -1 for a code the sheet lacks.
int groundTile(int code, unsigned variant, int columns = 10);

// Rewrites a Tiled map: its objects are kept as they are (ids renumbered from 1) in one group
// "Object Layer 1", its tilesets and tile layers are replaced by the family's, painted from the walls
// ("puffet.blocks.Wall" objects) and the open cells beside them, in the layers "Ground" (with
// "Ledges" and "Pillars"), "Core", "Buried", "Shade 1" to "Shade 3" (each a step deeper), "Runs",
// "Floor" and "Ceiling", those of roles the family lacks left out. Every map of a family names the
// same tilesets in the same order. The map's edge is the ground's edge. Decorations keep off the
// cells that objects occupy and off the exit's approach. The same objects always give the same art.
// Throws std::runtime_error for text that is not a map.
std::string paintMap(const std::string& mapText, const Family& family);

} // namespace levelpaint
