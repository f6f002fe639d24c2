// The level painter on small drawn maps: the earth darkens with depth, the map's edge is the ground's
// edge, decorations keep off objects and the exit's way in, and each role takes its items from the
// recipe columns that hold them.
#include "levelpaint/LevelPainter.h"

#include "zarn2D/TmxProfile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

using levelpaint::forestFamily;
using levelpaint::paintMap;

// A map drawn as text, one object a cell: '#' wall, 'E' exit, 'B' block, 'P' player, '.' open.
std::string drawnMap(const std::vector<std::string>& rows) {
    static const std::map<char, std::string> types = {{'#', "puffet.blocks.Wall"},
                                                      {'E', "puffet.puzzles.ExitDown"},
                                                      {'B', "puffet.blocks.FourDir"},
                                                      {'P', "puffet.players.Player"}};
    std::ostringstream text;
    text << "<map width=\"" << rows[0].size() << "\" height=\"" << rows.size()
         << "\" tilewidth=\"32\" tileheight=\"32\"><objectgroup name=\"Object Layer 1\">";
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (types.count(rows[y][x]))
                text << "<object type=\"" << types.at(rows[y][x]) << "\" x=\"" << x * 32 << "\" y=\""
                     << y * 32 << "\" width=\"32\" height=\"32\"/>";
    text << "</objectgroup></map>";
    return text.str();
}

struct Painted {
    zarn::TmxProfile map;

    explicit Painted(const std::vector<std::string>& rows)
        : map(zarn::TmxProfile::parse(paintMap(drawnMap(rows), forestFamily()))) {}

    const zarn::TmxProfile::Layer& layer(const std::string& name) const {
        for (const auto& layer : map.layers)
            if (layer.name == name) return layer;
        throw std::runtime_error("no layer " + name);
    }
    uint32_t at(const std::string& name, int x, int y) const {
        return layer(name).gids[size_t(y * map.width + x)];
    }
    // The tileset a tile comes from, and the tile's index in it.
    std::pair<std::string, int> tileOf(uint32_t gid) const {
        const zarn::TmxProfile::Tileset* owner = nullptr;
        for (const auto& tileset : map.tilesets)
            if (tileset.firstgid <= gid) owner = &tileset;
        return owner ? std::pair{owner->name, int(gid - owner->firstgid)} : std::pair{std::string(), -1};
    }
};

std::vector<std::string> solidWithHole(int size, int hole, int holeSize) {
    std::vector<std::string> rows(size_t(size), std::string(size_t(size), '#'));
    for (int y = hole; y < hole + holeSize; ++y)
        for (int x = hole; x < hole + holeSize; ++x)
            rows[size_t(y)][size_t(x)] = '.';
    return rows;
}

TEST(LevelPainter, EarthDarkensWithDepthFromTheAirInsideAndBeyondTheMap) {
    const Painted painted(solidWithHole(16, 7, 2));
    struct Case {
        int x, y;
        int shades; // how many of the shade layers cover the cell
    };
    for (const Case c : {Case{7, 6, 0},  // beside the hole
                         Case{0, 7, 0},  // on the map's rim
                         Case{1, 7, 1},  // two steps from the rim
                         Case{7, 4, 2},  // three steps from the hole
                         Case{3, 3, 3}}) // four steps from both
        for (int shade = 1; shade <= 3; ++shade) {
            const uint32_t gid = painted.at("Shade " + std::to_string(shade), c.x, c.y);
            EXPECT_EQ(gid != 0, shade <= c.shades) << "shade " << shade << " at " << c.x << ", " << c.y;
            if (gid) {
                EXPECT_EQ(painted.tileOf(gid).first, "general_Shadows");
            }
        }
}

TEST(LevelPainter, TheMapsEdgeIsTheGroundsEdge) {
    const Painted painted(solidWithHole(8, 3, 2));
    struct Case {
        int x, y, code; // the neighbour code the ground tile must answer
    };
    for (const Case c : {Case{0, 0, 4 | 8 | 16},              // the top-left corner
                         Case{4, 0, 4 | 8 | 16 | 32 | 64},    // grass along the top
                         Case{7, 4, 1 | 16 | 32 | 64 | 128},  // the right side
                         Case{4, 2, 1 | 2 | 4 | 64 | 128}}) { // the ceiling of the hole
        const auto [tileset, index] = painted.tileOf(painted.at("Ground", c.x, c.y));
        EXPECT_EQ(tileset, "forest_dirt");
        EXPECT_EQ(index, levelpaint::groundTile(c.code, 0)) << c.x << ", " << c.y;
    }
}

TEST(LevelPainter, DecorationsKeepOffObjectsAndTheExitsWayIn) {
    const std::vector<std::string> rows = {
        "##############################", //
        "........................P.....", //
        "..............................", //
        ".....B.........E..............", //
        "##############################",
    };
    const Painted painted(rows);
    const int width = int(rows[0].size());
    int floors = 0, ceilings = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t floor = painted.at("Floor", x, y), ceiling = painted.at("Ceiling", x, y);
            const bool object = rows[size_t(y)][size_t(x)] != '.';
            const bool nearExit = x >= 13 && x <= 17 && y >= 2;
            if (object || nearExit) {
                EXPECT_EQ(floor | ceiling, 0u) << x << ", " << y;
                continue;
            }
            if (floor) {
                EXPECT_EQ(y, 3) << "a floor decoration off the floor at " << x;
            }
            if (ceiling) {
                EXPECT_EQ(y, 1) << "a ceiling decoration off the ceiling at " << x;
            }
            floors += floor != 0;
            ceilings += ceiling != 0;
        }
    EXPECT_GT(floors, 5);
    EXPECT_GT(ceilings, 5);
}

// The recipe lists a scatter sheet's items in turn over its seven columns: a reordered recipe must not
// quietly plant fossils on the floors.
TEST(LevelPainter, EachRoleTakesItsItemsFromTheRecipeColumnsThatHoldThem) {
    std::ifstream in(std::filesystem::path(QUENDLE_FIXTURE_DIR) / "../../assets/tiles/forest.tiles");
    ASSERT_TRUE(in);
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.rfind("#", 0) == 0) continue;
        if (line.rfind("[", 0) == 0)
            section = line.rfind("[tileset ", 0) == 0 ? line.substr(9, line.find(']') - 9) : "";
        const size_t equals = line.find('=');
        if (section.empty() || equals == std::string::npos) continue;
        const auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(" \t"));
            return s.erase(s.find_last_not_of(" \t") + 1);
        };
        sections[section][trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
    }
    const auto itemsOf = [&](std::string name) {
        while (!sections[name].count("items") && sections[name].count("like"))
            name = sections[name]["like"];
        std::vector<std::string> items;
        std::istringstream words(sections[name]["items"]);
        for (std::string word; words >> word;)
            items.push_back(word);
        return items;
    };

    const levelpaint::Family forest = forestFamily();
    std::vector<std::pair<levelpaint::Items, std::set<std::string>>> roles = {
        {forest.stones, {"rock", "pebble", "crack"}},
        {forest.fossils, {"fossil"}},
        {forest.roots, {"root"}},
        {forest.floor, {"tuft", "flower"}},
        {forest.ceiling, {"vine", "root", "moss"}},
    };
    for (const levelpaint::Items& clump : forest.clusters)
        roles.push_back({clump, {"bush", "mushroom"}});
    for (const auto& [role, allowed] : roles) {
        const std::vector<std::string> items = itemsOf(role.tileset);
        // Items in turn over seven columns keep one item per column only when they divide seven.
        ASSERT_TRUE(items.size() == 1 || items.size() == 7) << role.tileset;
        for (int column : role.columns)
            EXPECT_TRUE(allowed.count(items[size_t(column) % items.size()]))
                << role.tileset << " column " << column;
    }
}

TEST(LevelPainter, TextThatIsNoMapIsRefused) {
    for (const char* text : {"not xml", "<tileset/>", "<map width=\"0\" height=\"4\"/>"})
        EXPECT_THROW(paintMap(text, forestFamily()), std::runtime_error) << text;
}

} // namespace
