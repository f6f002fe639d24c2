#include "levelpaint/LevelPainter.h"

#include <cmath>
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
constexpr int GROUND_TILES = 50, DECORATION_TILES = 49;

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
    return {"forest_dirt", {"forest_bushroomsmixed", "forest_mushrooms1", "forest_mushrooms4"}, 3};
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
    std::vector<bool> ground(size_t(width * height), false), occupied(size_t(width * height), false);
    for (const Object& object : objects) {
        const Rect cells{int(std::floor(object.x / T)), int(std::floor(object.y / T)),
                         int(std::ceil(object.width / T)), int(std::ceil(object.height / T))};
        for (int y = cells.y; y < cells.y + cells.height; ++y)
            for (int x = cells.x; x < cells.x + cells.width; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                occupied[size_t(y * width + x)] = true;
                if (object.type == "puffet.blocks.Wall") ground[size_t(y * width + x)] = true;
            }
    }

    const uint32_t groundFirst = 1;
    std::vector<uint32_t> groundLayer(size_t(width * height), 0), decorationLayer(size_t(width * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t cell = size_t(y * width + x);
            if (ground[cell]) {
                const int tile = groundTile(neighbourCode(ground, width, height, x, y), cellNoise(x, y, 1));
                if (tile >= 0) groundLayer[cell] = groundFirst + uint32_t(tile);
                continue;
            }
            // Decorations grow on open floor that nothing stands on; only the art sees them.
            const bool floorBelow = y + 1 < height && ground[size_t((y + 1) * width + x)];
            if (!floorBelow || occupied[cell] || family.decorations.empty()) continue;
            const unsigned noise = cellNoise(x, y, 2);
            if (noise % unsigned(family.decorationOneIn) != 0) continue;
            const unsigned sheet = (noise >> 8) % unsigned(family.decorations.size());
            const unsigned item = (noise >> 16) % DECORATION_TILES;
            decorationLayer[cell] = groundFirst + GROUND_TILES + sheet * DECORATION_TILES + item;
        }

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
    addTileset(map, groundFirst, family.ground, 10, 5);
    for (size_t i = 0; i < family.decorations.size(); ++i)
        addTileset(map, groundFirst + GROUND_TILES + uint32_t(i) * DECORATION_TILES, family.decorations[i], 7,
                   7);
    addLayer(map, 1, "Ground", width, height, groundLayer);
    addLayer(map, 2, "Decorations", width, height, decorationLayer);
    pugi::xml_node group = map.append_child("objectgroup");
    group.append_attribute("id") = 3;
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
