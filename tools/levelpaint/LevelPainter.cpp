#include "levelpaint/LevelPainter.h"

#include "common/BlobLayouts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace levelpaint {

namespace {

constexpr int T = 32; // tile size in pixels

constexpr int SCATTER_COLUMNS = 7, SCATTER_ROWS = 7;
// Depths, in cells from open air, where each layer of shade begins; the skin of the ground keeps
// its full colour.
constexpr int SHADES[] = {2, 3, 4};
constexpr int DEEP = SHADES[0], DEEPEST = SHADES[2];
// The core shows from here, under one cell of skin; runs go only through ground this deep.
constexpr int CORE_DEPTH = 2, RUN_DEPTH = 2;
// The shortest run worth painting, in cells.
constexpr int SHORTEST_RUN = 3;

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
    struct Entry {
        std::string name;
        uint32_t first;
        int columns, rows;
    };
    std::vector<Entry> list;

    uint32_t add(const std::string& name, int columns, int rows) {
        for (const Entry& entry : list)
            if (entry.name == name) return entry.first;
        const uint32_t first =
            list.empty() ? 1 : list.back().first + uint32_t(list.back().columns * list.back().rows);
        list.push_back({name, first, columns, rows});
        return first;
    }
    uint32_t add(const Sheet& sheet) { return add(sheet.tileset, sheet.columns, sheet.rows()); }
    // One look of one of the items, picked by the noise.
    uint32_t item(const Items& items, unsigned noise) {
        const uint32_t first = add(items.tileset, SCATTER_COLUMNS, SCATTER_ROWS); // found, or named now
        const int column = items.columns[noise % items.columns.size()];
        const int row = int((noise >> 8) % SCATTER_ROWS);
        return first + uint32_t(row * SCATTER_COLUMNS + column);
    }
};

bool has(const Sheet& sheet) {
    return !sheet.tileset.empty();
}
bool has(const Items& items) {
    return !items.tileset.empty() && !items.columns.empty();
}

// An auto-tiling sheet laid over the cells of a mask. The map's edge is the mask's edge too, so the
// ground ends in a finished rim (grass on top) where the map does.
std::vector<uint32_t> blobLayer(const std::vector<bool>& mask, int width, int height, const Sheet& sheet,
                                Sheets& sheets) {
    const uint32_t first = sheets.add(sheet);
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
            const int tile = groundTile(code, cellNoise(x, y, 1), sheet.columns);
            if (tile >= 0) layer[size_t(y * width + x)] = first + uint32_t(tile);
        }
    return layer;
}

// Ground one tile thick between open cells, in runs of two or more (a lone block stays ground): with
// air above and below along a row (`across` false: a ledge), or left and right down a column and not a
// ledge (`across` true: a pillar).
std::vector<bool> thinGround(const Grid& grid, bool across) {
    const auto thinAt = [&](int x, int y) {
        const bool ledge = grid.openAt(x, y - 1) && grid.openAt(x, y + 1);
        const bool pillar = grid.openAt(x - 1, y) && grid.openAt(x + 1, y);
        return grid.groundAt(x, y) && (across ? pillar && !ledge : ledge);
    };
    std::vector<bool> thin(grid.size(), false);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            thin[grid.at(x, y)] = thinAt(x, y) && (across ? thinAt(x, y - 1) || thinAt(x, y + 1)
                                                          : thinAt(x - 1, y) || thinAt(x + 1, y));
    return thin;
}

// What lies in the ground: roots under the floors' surface, stones in deeper earth (in the skin, over
// a core), now and then a fossil in the deepest; in a core, carvings instead of stones; nothing in
// ledges and pillars. A stone or carving never lies right beside or under another find.
std::vector<uint32_t> buriedLayer(const Grid& grid, const std::vector<bool>& skin,
                                  const std::vector<int>& depth, const Family& family, Sheets& sheets) {
    std::vector<uint32_t> layer(grid.size(), 0);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            const size_t cell = grid.at(x, y);
            if (!skin[cell]) continue;
            const unsigned noise = cellNoise(x, y, 3);
            const bool belowSurface = grid.groundAt(x, y - 1) && grid.openAt(x, y - 2);
            const bool crowded = (x > 0 && layer[cell - 1]) || (y > 0 && layer[cell - size_t(grid.width)]);
            const bool inCore = has(family.core) && depth[cell] >= CORE_DEPTH;
            // Over a core the stones lie in the skin, below its top.
            const bool stony = has(family.core) ? grid.groundAt(x, y - 1) : depth[cell] >= DEEP;
            if (belowSurface && has(family.roots) && noise % 5 < 2)
                layer[cell] = sheets.item(family.roots, noise >> 4);
            else if (depth[cell] >= DEEPEST && has(family.fossils) && noise % 37 == 0)
                layer[cell] = sheets.item(family.fossils, noise >> 6);
            else if (inCore) {
                if (has(family.carvings) && !crowded && noise % 6 == 0)
                    layer[cell] = sheets.item(family.carvings, noise >> 4);
            } else if (stony && has(family.stones) && !crowded && noise % 5 == 0)
                layer[cell] = sheets.item(family.stones, noise >> 4);
        }
    return layer;
}

// Straight runs along rows of the deep ground, a sheet picked for each run; no run lies right under
// another, so neighbouring runs never join into one.
std::vector<uint32_t> runsLayer(const Grid& grid, const std::vector<int>& depth, const Family& family,
                                Sheets& sheets) {
    std::vector<uint32_t> layer(grid.size(), 0);
    bool rowAbove = false;
    for (int y = 0; y < grid.height; ++y) {
        bool thisRow = false;
        for (int x = 0; x < grid.width;) {
            int end = x;
            while (end < grid.width && depth[grid.at(end, y)] >= RUN_DEPTH)
                ++end;
            const unsigned noise = cellNoise(x, y, 7);
            if (!rowAbove && end - x >= SHORTEST_RUN && noise % 3 == 0) {
                std::vector<bool> run(grid.size(), false);
                for (int cx = x; cx < end; ++cx)
                    run[grid.at(cx, y)] = true;
                const Sheet& sheet = family.runs[(noise >> 4) % family.runs.size()];
                const std::vector<uint32_t> tiles = blobLayer(run, grid.width, grid.height, sheet, sheets);
                for (int cx = x; cx < end; ++cx)
                    layer[grid.at(cx, y)] = tiles[grid.at(cx, y)];
                thisRow = true;
            }
            x = std::max(end, x + 1);
        }
        rowAbove = thisRow;
    }
    return layer;
}

// Growth on the floors: small things here and there, bigger ones in clumps that share one sheet along
// a stretch of three cells.
std::vector<uint32_t> floorLayer(const Grid& grid, const Family& family, Sheets& sheets) {
    std::vector<uint32_t> layer(grid.size(), 0);
    for (int y = 0; y + 1 < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            if (!grid.freeAt(x, y) || !grid.groundAt(x, y + 1)) continue;
            const unsigned noise = cellNoise(x, y, 4), stretch = cellNoise(x / 3, y, 5);
            if (!family.clusters.empty() && stretch % 2 == 0 && noise % 4 != 0)
                layer[grid.at(x, y)] =
                    sheets.item(family.clusters[(stretch >> 4) % family.clusters.size()], noise >> 4);
            else if (has(family.floor) && int(noise % 5) < family.floorFifths)
                layer[grid.at(x, y)] = sheets.item(family.floor, noise >> 4);
        }
    return layer;
}

// Things hanging under the ceilings, where the floor grows nothing.
std::vector<uint32_t> ceilingLayer(const Grid& grid, const std::vector<uint32_t>& floor, const Family& family,
                                   Sheets& sheets) {
    std::vector<uint32_t> layer(grid.size(), 0);
    if (!has(family.ceiling)) return layer;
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

void addTileset(pugi::xml_node map, const Sheets::Entry& sheet) {
    pugi::xml_node tileset = map.append_child("tileset");
    tileset.append_attribute("firstgid") = sheet.first;
    tileset.append_attribute("name") = sheet.name.c_str();
    tileset.append_attribute("tilewidth") = T;
    tileset.append_attribute("tileheight") = T;
    tileset.append_attribute("tilecount") = sheet.columns * sheet.rows;
    tileset.append_attribute("columns") = sheet.columns;
    pugi::xml_node image = tileset.append_child("image");
    image.append_attribute("source") = ("../assets/" + sheet.name + ".png").c_str();
    image.append_attribute("width") = sheet.columns * T;
    image.append_attribute("height") = sheet.rows * T;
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

using Layers = std::vector<std::pair<std::string, std::vector<uint32_t>>>;

// The art of a map's cells, layer by layer from the bottom.
Layers paintLayers(const Grid& grid, const Family& family, Sheets& sheets) {
    const int width = grid.width, height = grid.height;
    const std::vector<int> depth = depths(grid);
    const std::vector<uint32_t> floor = floorLayer(grid, family, sheets);

    std::vector<bool> skin = grid.ground;
    Layers thin;
    for (const auto& [sheet, across, name] :
         {std::tuple{&family.ledge, false, "Ledges"}, std::tuple{&family.pillar, true, "Pillars"}}) {
        if (!has(*sheet)) continue;
        const std::vector<bool> cells = thinGround(grid, across);
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i]) skin[i] = false;
        thin.push_back({name, blobLayer(cells, width, height, *sheet, sheets)});
    }
    Layers layers = {{"Ground", blobLayer(skin, width, height, family.ground, sheets)}};
    layers.insert(layers.end(), thin.begin(), thin.end());
    if (has(family.core)) {
        std::vector<bool> core(grid.size());
        for (size_t i = 0; i < core.size(); ++i)
            core[i] = grid.ground[i] && depth[i] >= CORE_DEPTH;
        layers.push_back({"Core", blobLayer(core, width, height, family.core, sheets)});
    }
    layers.push_back({"Buried", buriedLayer(grid, skin, depth, family, sheets)});
    for (size_t i = 0; i < std::size(SHADES); ++i) {
        std::vector<bool> shaded(grid.size());
        for (size_t cell = 0; cell < shaded.size(); ++cell)
            shaded[cell] = grid.ground[cell] && depth[cell] >= SHADES[i];
        layers.push_back(
            {"Shade " + std::to_string(i + 1), blobLayer(shaded, width, height, family.shade, sheets)});
    }
    if (!family.runs.empty()) layers.push_back({"Runs", runsLayer(grid, depth, family, sheets)});
    layers.push_back({"Floor", floor});
    layers.push_back({"Ceiling", ceilingLayer(grid, floor, family, sheets)});
    return layers;
}

} // namespace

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

int groundTile(int code, unsigned variant, int columns) {
    const std::string wanted =
        code == 255 ? "255" + std::string(1, char('a' + variant % 3)) : std::to_string(code);
    const auto find = [&](const auto& table) {
        int index = 0;
        for (const auto& row : table)
            for (const char* entry : row) {
                if (wanted == entry) return index;
                ++index;
            }
        return -1;
    };
    return columns == 10 ? find(common::BLOB) : find(common::BLOB7);
}

std::string paintMap(const std::string& mapText, const Family& family) {
    pugi::xml_document source;
    if (!source.load_string(mapText.c_str())) throw std::runtime_error("not XML");
    const pugi::xml_node sourceMap = source.child("map");
    const int width = sourceMap.attribute("width").as_int(), height = sourceMap.attribute("height").as_int();
    if (!sourceMap || width <= 0 || height <= 0) throw std::runtime_error("not a Tiled map");

    // Which cells hold walls or any other object, from every object of every group.
    std::vector<pugi::xml_node> objects;
    Grid grid(width, height);
    for (pugi::xml_node group : sourceMap.children("objectgroup"))
        for (pugi::xml_node object : group.children("object")) {
            objects.push_back(object);
            const std::string type = object.attribute("type").as_string();
            const double x = object.attribute("x").as_double(), y = object.attribute("y").as_double();
            const Rect cells{int(std::floor(x / T)), int(std::floor(y / T)),
                             int(std::ceil(object.attribute("width").as_double(T) / T)),
                             int(std::ceil(object.attribute("height").as_double(T) / T))};
            grid.mark(grid.occupied, cells);
            if (type == "puffet.blocks.Wall") grid.mark(grid.ground, cells);
            // The way into the exit stays clear, so nothing hides its door.
            if (type.rfind("puffet.puzzles.Exit", 0) == 0)
                grid.mark(grid.clear, {cells.x - 2, cells.y - 1, cells.width + 4, cells.height + 2});
        }

    // Every sheet of the family, in a fixed order, so every map names the same tilesets.
    Sheets sheets;
    sheets.add(family.ground);
    sheets.add(family.shade);
    std::vector<const Items*> scatters = {&family.stones, &family.fossils, &family.roots, &family.floor};
    for (const Items& clump : family.clusters)
        scatters.push_back(&clump);
    scatters.push_back(&family.ceiling);
    scatters.push_back(&family.carvings);
    for (const Items* items : scatters)
        if (has(*items)) sheets.add(items->tileset, SCATTER_COLUMNS, SCATTER_ROWS);
    std::vector<const Sheet*> terrains = {&family.core, &family.ledge, &family.pillar};
    for (const Sheet& run : family.runs)
        terrains.push_back(&run);
    for (const Sheet& named : family.alsoNamed)
        terrains.push_back(&named);
    for (const Sheet* sheet : terrains)
        if (has(*sheet)) sheets.add(*sheet);

    const Layers layers = paintLayers(grid, family, sheets);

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
    for (const Sheets::Entry& sheet : sheets.list)
        addTileset(map, sheet);

    int layerId = 1;
    const auto addObjects = [&] {
        pugi::xml_node group = map.append_child("objectgroup");
        group.append_attribute("id") = layerId++;
        group.append_attribute("name") = "Object Layer 1";
        const pugi::xml_attribute visible = sourceMap.child("objectgroup").attribute("visible");
        if (visible) group.append_attribute("visible") = visible.value();
        int id = 1;
        for (pugi::xml_node object : objects) {
            pugi::xml_node copy = group.append_copy(object);
            if (!copy.attribute("id")) copy.prepend_attribute("id");
            copy.attribute("id") = id++;
        }
    };
    if (family.objectsFirst) addObjects();
    for (const auto& [name, gids] : layers)
        addLayer(map, layerId++, name, width, height, gids);
    if (!family.objectsFirst) addObjects();

    std::ostringstream text;
    out.save(text, " ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

} // namespace levelpaint
