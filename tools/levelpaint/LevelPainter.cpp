#include "levelpaint/LevelPainter.h"

#include <cmath>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace levelpaint {

namespace {

constexpr int T = 32; // tile size in pixels

// The auto-tiling sheet: the code each tile answers, row by row. 255 has three looks; 256 is never
// painted.
constexpr int SHEET[5][10] = {
    {16, 28, 124, 112, 20, 84, 80, 247, 215, 223},    {17, 31, 2550, 241, 21, 0, 81, 245, 85, 95},
    {1, 7, 199, 193, 5, 69, 65, 253, 125, 127},       {2551, 4, 68, 64, 116, 209, 23, 92, 213, 87},
    {256, 2552, 221, 119, 29, 71, 197, 113, 117, 93},
};
constexpr int BLOB_COLUMNS = 10, BLOB_ROWS = 5, SCATTER_COLUMNS = 7, SCATTER_ROWS = 7;
// Depths, in cells from open air, where each layer of shade begins; the skin of the ground keeps
// its full colour.
constexpr int SHADES[] = {2, 3, 4};
constexpr int DEEP = SHADES[0], DEEPEST = SHADES[2];

// A reproducible scramble of a cell's place, so the art never depends on a random stream.
unsigned cellNoise(int x, int y, unsigned salt) {
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

struct Rect {
    int x, y, width, height; // tiles
};

// The map's cells: which are ground, which objects occupy, which decorations must leave clear.
struct Grid {
    int width, height;
    std::vector<bool> ground, occupied, clear;

    Grid(int w, int h)
        : width(w), height(h), ground(size(), false), occupied(size(), false), clear(size(), false) {}
    size_t size() const { return size_t(width * height); }
    size_t at(int x, int y) const { return size_t(y * width + x); }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool groundAt(int x, int y) const { return inside(x, y) && ground[at(x, y)]; }
    bool openAt(int x, int y) const { return inside(x, y) && !ground[at(x, y)]; }
    // Open, and free for a decoration.
    bool freeAt(int x, int y) const { return openAt(x, y) && !occupied[at(x, y)] && !clear[at(x, y)]; }
    void mark(std::vector<bool>& cells, const Rect& r) {
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if (inside(x, y)) cells[at(x, y)] = true;
    }
};

// How many steps (sideways or diagonal) each ground cell lies from the nearest open cell, the air
// beyond the map's edge included; 0 for open cells.
std::vector<int> depths(const Grid& grid) {
    std::vector<int> depth(grid.size(), grid.width + grid.height);
    std::vector<std::pair<int, int>> frontier;
    const auto seed = [&](int atDepth) {
        for (int y = 0; y < grid.height; ++y)
            for (int x = 0; x < grid.width; ++x) {
                const bool rim = x == 0 || y == 0 || x + 1 == grid.width || y + 1 == grid.height;
                if (atDepth == 0 ? !grid.openAt(x, y) : !(rim && grid.groundAt(x, y))) continue;
                depth[grid.at(x, y)] = atDepth;
                frontier.push_back({x, y});
            }
    };
    seed(0); // open cells first, then the ground on the map's rim, so the frontier stays in depth order
    seed(1);
    for (size_t next = 0; next < frontier.size(); ++next) {
        const auto [x, y] = frontier[next];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (!grid.inside(nx, ny) || depth[grid.at(nx, ny)] <= depth[grid.at(x, y)] + 1) continue;
                depth[grid.at(nx, ny)] = depth[grid.at(x, y)] + 1;
                frontier.push_back({nx, ny});
            }
    }
    return depth;
}

// The tilesets a painted map names, each with its first global id, chained in the order added.
struct Sheets {
    struct Sheet {
        std::string name;
        uint32_t first;
        int columns, rows;
    };
    std::vector<Sheet> list;

    uint32_t add(const std::string& name, int columns, int rows) {
        for (const Sheet& sheet : list)
            if (sheet.name == name) return sheet.first;
        const uint32_t first =
            list.empty() ? 1 : list.back().first + uint32_t(list.back().columns * list.back().rows);
        list.push_back({name, first, columns, rows});
        return first;
    }
    // One look of one of the items, picked by the noise.
    uint32_t item(const Items& items, unsigned noise) {
        const uint32_t first = add(items.tileset, SCATTER_COLUMNS, SCATTER_ROWS); // found, or named now
        const int column = items.columns[noise % items.columns.size()];
        const int row = int((noise >> 8) % SCATTER_ROWS);
        return first + uint32_t(row * SCATTER_COLUMNS + column);
    }
};

// A 10 x 5 auto-tiling sheet laid over the cells of a mask. The map's edge is the mask's edge too, so
// the ground ends in a finished rim (grass on top) where the map does.
std::vector<uint32_t> blobLayer(const std::vector<bool>& mask, int width, int height, uint32_t first) {
    const int paddedWidth = width + 2;
    std::vector<bool> padded(size_t(paddedWidth * (height + 2)), false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            padded[size_t((y + 1) * paddedWidth + x + 1)] = mask[size_t(y * width + x)];
    std::vector<uint32_t> layer(mask.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!mask[size_t(y * width + x)]) continue;
            const int code = neighbourCode(padded, paddedWidth, height + 2, x + 1, y + 1);
            const int tile = groundTile(code, cellNoise(x, y, 1));
            if (tile >= 0) layer[size_t(y * width + x)] = first + uint32_t(tile);
        }
    return layer;
}

// What lies in the ground: roots under the floors' surface, stones in deeper earth, now and then a
// fossil in the deepest. A stone never lies right beside or under another find.
std::vector<uint32_t> buriedLayer(const Grid& grid, const std::vector<int>& depth, const Family& family,
                                  Sheets& sheets) {
    std::vector<uint32_t> layer(grid.size(), 0);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            const size_t cell = grid.at(x, y);
            if (!grid.ground[cell]) continue;
            const unsigned noise = cellNoise(x, y, 3);
            const bool belowSurface = grid.groundAt(x, y - 1) && grid.openAt(x, y - 2);
            const bool crowded = (x > 0 && layer[cell - 1]) || (y > 0 && layer[cell - size_t(grid.width)]);
            if (belowSurface && noise % 5 < 2)
                layer[cell] = sheets.item(family.roots, noise >> 4);
            else if (depth[cell] >= DEEPEST && noise % 37 == 0)
                layer[cell] = sheets.item(family.fossils, noise >> 6);
            else if (depth[cell] >= DEEP && !crowded && noise % 5 == 0)
                layer[cell] = sheets.item(family.stones, noise >> 4);
        }
    return layer;
}

// Growth on the floors: grass and flowers here and there, bushes and mushrooms in clumps that share
// one sheet along a stretch of three cells.
std::vector<uint32_t> floorLayer(const Grid& grid, const Family& family, Sheets& sheets) {
    std::vector<uint32_t> layer(grid.size(), 0);
    for (int y = 0; y + 1 < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            if (!grid.freeAt(x, y) || !grid.groundAt(x, y + 1)) continue;
            const unsigned noise = cellNoise(x, y, 4), stretch = cellNoise(x / 3, y, 5);
            if (!family.clusters.empty() && stretch % 2 == 0 && noise % 4 != 0)
                layer[grid.at(x, y)] =
                    sheets.item(family.clusters[(stretch >> 4) % family.clusters.size()], noise >> 4);
            else if (noise % 5 < 3)
                layer[grid.at(x, y)] = sheets.item(family.floor, noise >> 4);
        }
    return layer;
}

// Vines, roots and moss under the ceilings, where the floor grows nothing.
std::vector<uint32_t> ceilingLayer(const Grid& grid, const std::vector<uint32_t>& floor, const Family& family,
                                   Sheets& sheets) {
    std::vector<uint32_t> layer(grid.size(), 0);
    for (int y = 1; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            const size_t cell = grid.at(x, y);
            if (!grid.freeAt(x, y) || !grid.groundAt(x, y - 1) || floor[cell]) continue;
            const unsigned noise = cellNoise(x, y, 6);
            if (noise % 9 < 4) layer[cell] = sheets.item(family.ceiling, noise >> 4);
        }
    return layer;
}

std::string csv(const std::vector<uint32_t>& gids, int width) {
    std::ostringstream out;
    out << "\n";
    for (size_t i = 0; i < gids.size(); ++i) {
        out << gids[i];
        if (i + 1 < gids.size()) out << ",";
        if ((i + 1) % size_t(width) == 0) out << "\n";
    }
    return out.str();
}

void addTileset(pugi::xml_node map, uint32_t firstgid, const std::string& name, int columns, int rows) {
    pugi::xml_node tileset = map.append_child("tileset");
    tileset.append_attribute("firstgid") = firstgid;
    tileset.append_attribute("name") = name.c_str();
    tileset.append_attribute("tilewidth") = T;
    tileset.append_attribute("tileheight") = T;
    tileset.append_attribute("tilecount") = columns * rows;
    tileset.append_attribute("columns") = columns;
    pugi::xml_node image = tileset.append_child("image");
    image.append_attribute("source") = ("../assets/" + name + ".png").c_str();
    image.append_attribute("width") = columns * T;
    image.append_attribute("height") = rows * T;
}

void addLayer(pugi::xml_node map, int id, const std::string& name, int width, int height,
              const std::vector<uint32_t>& gids) {
    pugi::xml_node layer = map.append_child("layer");
    layer.append_attribute("id") = id;
    layer.append_attribute("name") = name.c_str();
    layer.append_attribute("width") = width;
    layer.append_attribute("height") = height;
    pugi::xml_node data = layer.append_child("data");
    data.append_attribute("encoding") = "csv";
    data.append_child(pugi::node_pcdata).set_value(csv(gids, width).c_str());
}

} // namespace

Family forestFamily() {
    // The columns follow the items listed in the forest's tile recipes.
    Family forest;
    forest.ground = "forest_dirt";
    forest.shade = "general_Shadows";
    forest.stones = {"forest_bigstonedecals", {0, 1, 4, 5}}; // rock, pebble, crack, rock
    forest.fossils = {"forest_bigstonedecals", {3}};
    forest.roots = {"forest_bigstonedecals", {2, 6}};
    forest.floor = {"forest_bushroomsmixed", {2, 3, 4, 6}};  // tufts and flowers
    forest.clusters = {{"forest_bushroomsmixed", {0, 1, 5}}, // bushes and red mushrooms
                       {"forest_mushrooms1", {0, 1, 2, 3, 4, 5, 6}},
                       {"forest_mushrooms3", {0, 1, 2, 3, 4, 5, 6}},
                       {"forest_mushrooms4", {0, 1, 2, 3, 4, 5, 6}}};
    forest.ceiling = {"forest_treedecorations", {0, 1, 2, 3, 4, 5, 6}};
    return forest;
}

int neighbourCode(const std::vector<bool>& ground, int width, int height, int x, int y) {
    const auto at = [&](int cx, int cy) {
        return cx < 0 || cy < 0 || cx >= width || cy >= height || ground[size_t(cy * width + cx)];
    };
    const bool n = at(x, y - 1), e = at(x + 1, y), s = at(x, y + 1), w = at(x - 1, y);
    int code = (n ? 1 : 0) | (e ? 4 : 0) | (s ? 16 : 0) | (w ? 64 : 0);
    if (n && e && at(x + 1, y - 1)) code |= 2;
    if (s && e && at(x + 1, y + 1)) code |= 8;
    if (s && w && at(x - 1, y + 1)) code |= 32;
    if (n && w && at(x - 1, y - 1)) code |= 128;
    return code;
}

int groundTile(int code, unsigned variant) {
    const int wanted = code == 255 ? 2550 + int(variant % 3) : code;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c)
            if (SHEET[r][c] == wanted) return r * 10 + c;
    return -1;
}

std::string paintMap(const std::string& mapText, const Family& family) {
    pugi::xml_document source;
    if (!source.load_string(mapText.c_str())) throw std::runtime_error("not XML");
    const pugi::xml_node sourceMap = source.child("map");
    const int width = sourceMap.attribute("width").as_int(), height = sourceMap.attribute("height").as_int();
    if (!sourceMap || width <= 0 || height <= 0) throw std::runtime_error("not a Tiled map");

    // Every object of every group, and which cells hold walls or any other object.
    struct Object {
        std::string type;
        double x, y, width, height;
    };
    std::vector<Object> objects;
    for (pugi::xml_node group : sourceMap.children("objectgroup"))
        for (pugi::xml_node object : group.children("object"))
            objects.push_back({object.attribute("type").as_string(), object.attribute("x").as_double(),
                               object.attribute("y").as_double(), object.attribute("width").as_double(T),
                               object.attribute("height").as_double(T)});
    Grid grid(width, height);
    for (const Object& object : objects) {
        const Rect cells{int(std::floor(object.x / T)), int(std::floor(object.y / T)),
                         int(std::ceil(object.width / T)), int(std::ceil(object.height / T))};
        grid.mark(grid.occupied, cells);
        if (object.type == "puffet.blocks.Wall") grid.mark(grid.ground, cells);
        // The way into the exit stays clear, so nothing hides its door.
        if (object.type.rfind("puffet.puzzles.Exit", 0) == 0)
            grid.mark(grid.clear, {cells.x - 2, cells.y - 1, cells.width + 4, cells.height + 2});
    }

    // Every sheet of the family, in a fixed order, so every map names the same tilesets.
    Sheets sheets;
    const uint32_t groundFirst = sheets.add(family.ground, BLOB_COLUMNS, BLOB_ROWS);
    const uint32_t shadeFirst = sheets.add(family.shade, BLOB_COLUMNS, BLOB_ROWS);
    std::vector<const Items*> scatters = {&family.stones, &family.fossils, &family.roots, &family.floor};
    for (const Items& clump : family.clusters)
        scatters.push_back(&clump);
    scatters.push_back(&family.ceiling);
    for (const Items* items : scatters)
        sheets.add(items->tileset, SCATTER_COLUMNS, SCATTER_ROWS);

    const std::vector<int> depth = depths(grid);
    const std::vector<uint32_t> floor = floorLayer(grid, family, sheets);
    std::vector<std::pair<std::string, std::vector<uint32_t>>> layers = {
        {"Ground", blobLayer(grid.ground, width, height, groundFirst)},
        {"Buried", buriedLayer(grid, depth, family, sheets)},
    };
    for (size_t i = 0; i < std::size(SHADES); ++i) {
        std::vector<bool> shaded(grid.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t cell = grid.at(x, y);
                shaded[cell] = grid.ground[cell] && depth[cell] >= SHADES[i];
            }
        layers.push_back({"Shade " + std::to_string(i + 1), blobLayer(shaded, width, height, shadeFirst)});
    }
    layers.push_back({"Floor", floor});
    layers.push_back({"Ceiling", ceilingLayer(grid, floor, family, sheets)});

    pugi::xml_document out;
    pugi::xml_node declaration = out.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node map = out.append_child("map");
    map.append_attribute("version") = "1.0";
    map.append_attribute("orientation") = "orthogonal";
    map.append_attribute("renderorder") = "right-down";
    map.append_attribute("width") = width;
    map.append_attribute("height") = height;
    map.append_attribute("tilewidth") = T;
    map.append_attribute("tileheight") = T;
    map.append_attribute("nextobjectid") = int(objects.size()) + 1;
    for (const Sheets::Sheet& sheet : sheets.list)
        addTileset(map, sheet.first, sheet.name, sheet.columns, sheet.rows);
    int layerId = 1;
    for (const auto& [name, gids] : layers) {
        addLayer(map, layerId, name, width, height, gids);
        ++layerId;
    }
    pugi::xml_node group = map.append_child("objectgroup");
    group.append_attribute("id") = layerId;
    group.append_attribute("name") = "Object Layer 1";
    int id = 1;
    for (const Object& object : objects) {
        pugi::xml_node node = group.append_child("object");
        node.append_attribute("id") = id++;
        node.append_attribute("type") = object.type.c_str();
        node.append_attribute("x") = object.x;
        node.append_attribute("y") = object.y;
        node.append_attribute("width") = object.width;
        node.append_attribute("height") = object.height;
    }
    std::ostringstream text;
    out.save(text, " ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

} // namespace levelpaint
