// The level painter on small drawn maps: the earth darkens with depth, the map's edge is the ground's
// edge, decorations keep off objects and the exit's way in, cores, ledges, pillars and runs lie where
// they belong, and each role takes its items from the recipe columns that hold them.
#include "levelpaint/Families.h"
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

    explicit Painted(const std::vector<std::string>& rows, const levelpaint::Family& family = forestFamily())
        : map(zarn::TmxProfile::parse(paintMap(drawnMap(rows), family))) {}

    const zarn::TmxProfile::Layer& layer(const std::string& name) const {
        for (const auto& layer : map.layers)
            if (layer.name == name) return layer;
        throw std::runtime_error("no layer " + name);
    }
    uint32_t at(const std::string& name, int x, int y) const {
        return layer(name).gids[size_t(y * map.width + x)];
    }
    bool has(const std::string& name) const {
        for (const auto& layer : map.layers)
            if (layer.name == name) return true;
        return false;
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

// Ledges (one tile thick, air above and below) and pillars (one tile wide, air left and right), two
// tiles long or more, take their own sheets instead of the skin, a lone block keeps the skin; the core covers
// the ground from two steps deep; runs go straight along rows of the core and never lie right under one
// another.
TEST(LevelPainter, CoresLedgesPillarsAndRunsLieWhereTheyBelong) {
    std::vector<std::string> rows = {
        "##############################", //
        "##############################", //
        "##############################", //
        "#............................#", //
        "#.####.......................#", //
        "#......#.....................#", //
        "#......#....#................#", //
        "#............................#", //
    };
    rows.insert(rows.end(), 12, std::string(30, '#'));
    const levelpaint::Family lab = levelpaint::laboratoryFamily();
    const Painted painted(rows, lab);
    const int width = int(rows[0].size()), height = int(rows.size());
    const auto deep = [&](int x, int y) { // two steps or more from air and from the map's rim
        if (x < 1 || y < 1 || x + 1 >= width || y + 1 >= height) return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (rows[size_t(y + dy)][size_t(x + dx)] != '#') return false;
        return true;
    };
    int runCells = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool ledge = y == 4 && x >= 2 && x <= 5, pillar = x == 7 && (y == 5 || y == 6);
            const bool wall = rows[size_t(y)][size_t(x)] == '#';
            EXPECT_EQ(painted.at("Ledges", x, y) != 0, ledge) << x << ", " << y;
            EXPECT_EQ(painted.at("Pillars", x, y) != 0, pillar) << x << ", " << y;
            EXPECT_EQ(painted.at("Ground", x, y) != 0, wall && !ledge && !pillar) << x << ", " << y;
            EXPECT_EQ(painted.at("Core", x, y) != 0, deep(x, y)) << x << ", " << y;
            if (ledge) {
                EXPECT_EQ(painted.tileOf(painted.at("Ledges", x, y)).first, lab.ledge.tileset);
            }
            const uint32_t run = painted.at("Runs", x, y);
            if (!run) continue;
            ++runCells;
            EXPECT_TRUE(deep(x, y)) << "a run out of the core at " << x << ", " << y;
            EXPECT_EQ(painted.at("Runs", x, y - 1), 0u) << "runs one under another at " << x << ", " << y;
            const auto [sheet, index] = painted.tileOf(run);
            const int code = (painted.at("Runs", x - 1, y) ? 64 : 0) | (painted.at("Runs", x + 1, y) ? 4 : 0);
            EXPECT_EQ(index, levelpaint::groundTile(code, 0, 10)) << sheet << " at " << x << ", " << y;
        }
    EXPECT_GT(runCells, 0);
    EXPECT_FALSE(Painted(rows).has("Core")) << "the forest has no core, so no such layer";
}

// The recipe lists a scatter sheet's items in turn over its seven columns: a reordered recipe must not
// quietly plant fossils on the floors or craters under the ceilings, in any world.
TEST(LevelPainter, EachRoleTakesItsItemsFromTheRecipeColumnsThatHoldThem) {
    std::map<std::string, std::map<std::string, std::string>> sections;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUENDLE_FIXTURE_DIR) /
                                                                 "../../assets/tiles")) {
        if (entry.path().extension() != ".tiles") continue;
        std::ifstream in(entry.path());
        ASSERT_TRUE(in) << entry.path();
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

    using Allowed = std::set<std::string>;
    struct Roles {
        levelpaint::Family family;
        Allowed stones, fossils, roots, carvings, floor, clusters, ceiling;
    };
    const std::vector<Roles> worlds = {
        {forestFamily(),
         {"rock", "pebble", "crack"},
         {"fossil"},
         {"root"},
         {},
         {"tuft", "flower"},
         {"bush", "mushroom"},
         {"vine", "root", "moss"}},
        {levelpaint::frozenWoodsFamily(),
         {"crack", "pebble"},
         {"crystal"},
         {},
         {"crack", "snowflake"},
         {"crystal"},
         {"pine", "bush"},
         {"icicle", "lamp"}},
        {levelpaint::desertFamily(),
         {"rock", "pebble", "crack"},
         {},
         {},
         {"glyph", "eye"},
         {"vase", "torch"},
         {"cactus", "bush", "tuft"},
         {}},
        {levelpaint::laboratoryFamily(),
         {"bolt", "vent"},
         {},
         {},
         {"vent", "screen", "gauge", "warning"},
         {"barrel"},
         {},
         {"lamp", "wire"}},
        {levelpaint::spaceFamily(),
         {"crater", "crack"},
         {"crystal"},
         {},
         {"crater"},
         {"crystal"},
         {"sucker"},
         {"spore"}},
    };
    for (const Roles& world : worlds) {
        const levelpaint::Family& family = world.family;
        std::vector<std::pair<levelpaint::Items, Allowed>> roles = {
            {family.stones, world.stones}, {family.fossils, world.fossils},
            {family.roots, world.roots},   {family.carvings, world.carvings},
            {family.floor, world.floor},   {family.ceiling, world.ceiling},
        };
        for (const levelpaint::Items& clump : family.clusters)
            roles.push_back({clump, world.clusters});
        for (const auto& [role, allowed] : roles) {
            if (role.tileset.empty()) {
                EXPECT_TRUE(allowed.empty()) << family.ground.tileset << ": a role left out";
                continue;
            }
            const std::vector<std::string> items = itemsOf(role.tileset);
            // Items in turn over seven columns keep one item per column only when they divide seven.
            ASSERT_TRUE(items.size() == 1 || items.size() == 7) << role.tileset;
            for (int column : role.columns)
                EXPECT_TRUE(allowed.count(items[size_t(column) % items.size()]))
                    << role.tileset << " column " << column;
        }
    }
}

TEST(LevelPainter, TextThatIsNoMapIsRefused) {
    for (const char* text : {"not xml", "<tileset/>", "<map width=\"0\" height=\"4\"/>"})
        EXPECT_THROW(paintMap(text, forestFamily()), std::runtime_error) << text;
}

} // namespace
