// The painter's world families: each paints only its world's tilesets, declared as the game and the
// map editor read them (checked against the built images), keeps the objects, gives the same objects
// the same art; and every built-in map agrees with its world's family.
#include "levelpaint/Families.h"
#include "platform/BitmapData.h"
#include "support/BuiltInLevels.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/rendering/Render.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using levelpaint::familyForMap;
using levelpaint::paintMap;
using platform::BitmapData;

const std::string DATA = QUENDLE_DATA_DIR;

// The desert's maps name exactly these.
const std::set<std::string> DESERT_TILESETS = {
    "general_Clouds",    "general_Fills",         "general_Shadows",          "general_Shadows2",
    "temple_bigstone",   "temple_bricks",         "temple_brokensmallbricks", "temple_colouredbricks",
    "temple_columns",    "temple_darkbricks",     "temple_decorations",       "temple_sand",
    "temple_sandstone",  "temple_slabs",          "temple_smallbricks",       "temple_stones",
    "temple_striped",    "forest_bigstonedecals", "forest_bushroomsmixed",    "forest_grass",
    "forest_mushrooms4", "forest_water"};

// The families of tilesets (the name up to its underscore) each world's maps may name.
std::set<std::string> familiesOfWorld(int world) {
    switch (world) {
    case 2:
        return {"general", "ice"};
    case 3:
        return {"general", "temple", "forest"};
    case 4:
        return {"general", "science"};
    case 5:
        return {"general", "space"};
    default:
        return {"general", "forest"};
    }
}

int worldOf(const std::string& mapName) {
    const bool numbered = mapName.rfind("world", 0) == 0 && mapName.size() > 6 && mapName[6] == '_';
    return numbered ? mapName[5] - '0' : 1;
}

std::vector<std::string> tilesetNames(const pugi::xml_node& map) {
    std::vector<std::string> names;
    for (pugi::xml_node tileset : map.children("tileset"))
        names.push_back(tileset.attribute("name").value());
    return names;
}

// A map names only its world's tilesets (the desert exactly its 22), each declared as its built image
// says: first ids chained from 1 by tile counts, 32-pixel tiles, tile count and columns of the image,
// the image's source and size. Every tile id of every layer lies in a declared tileset, and the game's
// renderer draws every cell it names.
void expectArtOfWorld(const std::string& mapText, int world, const std::string& label) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(mapText.c_str())) << label;
    const pugi::xml_node map = document.child("map");
    const std::vector<std::string> names = tilesetNames(map);
    if (world == 3) {
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), DESERT_TILESETS) << label;
        EXPECT_EQ(names.size(), DESERT_TILESETS.size()) << label;
    }
    uint32_t next = 1;
    for (pugi::xml_node tileset : map.children("tileset")) {
        const std::string name = tileset.attribute("name").value();
        EXPECT_TRUE(familiesOfWorld(world).count(name.substr(0, name.find('_')))) << label << ": " << name;
        const auto image = BitmapData::loadPNG(DATA + "/tilesets/" + name + "_32.png");
        ASSERT_NE(image, nullptr) << label << ": no image for " << name;
        const int columns = image->width() / 32, count = columns * (image->height() / 32);
        EXPECT_EQ(tileset.attribute("firstgid").as_uint(), next) << label << ": " << name;
        EXPECT_EQ(tileset.attribute("tilewidth").as_int(), 32) << label << ": " << name;
        EXPECT_EQ(tileset.attribute("tileheight").as_int(), 32) << label << ": " << name;
        EXPECT_EQ(tileset.attribute("tilecount").as_int(), count) << label << ": " << name;
        EXPECT_EQ(tileset.attribute("columns").as_int(), columns) << label << ": " << name;
        const pugi::xml_node source = tileset.child("image");
        EXPECT_EQ(std::string(source.attribute("source").value()), "../assets/" + name + ".png") << label;
        EXPECT_EQ(source.attribute("width").as_int(), image->width()) << label << ": " << name;
        EXPECT_EQ(source.attribute("height").as_int(), image->height()) << label << ": " << name;
        next = tileset.attribute("firstgid").as_uint() + uint32_t(count);
    }
    const zarn::TmxProfile profile = zarn::TmxProfile::parse(mapText);
    for (const auto& layer : profile.layers)
        for (uint32_t gid : layer.gids)
            EXPECT_LT(gid & 0x1FFFFFFFu, next) << label << ": layer " << layer.name;
    zarn::rendering::Render::defaultTileSize = 32;
    std::vector<std::string> problems;
    const auto art = zarn::rendering::Render::fullTmxBmp(
        profile,
        [](const std::string& asset) { return BitmapData::loadPNG(DATA + "/tilesets/" + asset + ".png"); },
        nullptr, &problems);
    EXPECT_NE(art, nullptr) << label;
    EXPECT_TRUE(problems.empty()) << label << ": " << (problems.empty() ? "" : problems.front());
}

// In the desert's maps the object group "Object Layer 1" stands right after the tilesets, before the
// tile layers; the other worlds' maps hold it after their layers. Either way there is one group.
void expectObjectGroupPlace(const std::string& mapText, int world, const std::string& label) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(mapText.c_str())) << label;
    std::vector<std::string> order;
    for (pugi::xml_node child : document.child("map").children())
        if (std::string(child.name()) != "tileset" && (order.empty() || order.back() != child.name()))
            order.push_back(child.name());
    const std::vector<std::string> expected = world == 3 ? std::vector<std::string>{"objectgroup", "layer"}
                                                         : std::vector<std::string>{"layer", "objectgroup"};
    EXPECT_EQ(order, expected) << label;
    for (pugi::xml_node child = document.child("map").first_child(); child; child = child.next_sibling()) {
        if (std::string(child.name()) != "tileset") {
            if (world == 3) {
                EXPECT_STREQ(child.attribute("name").value(), "Object Layer 1") << label;
            }
            break;
        }
    }
    int groups = 0;
    for (pugi::xml_node group : document.child("map").children("objectgroup")) {
        EXPECT_STREQ(group.attribute("name").value(), "Object Layer 1") << label;
        ++groups;
    }
    EXPECT_EQ(groups, 1) << label;
}

// A drawn map that gives every role of a family work: thick walls with a core, one-tile ledges and
// pillars, long deep rows for runs, floors and ceilings, objects and an exit. The object group is
// hidden and an object carries a property, as designers leave them.
std::string testMap() {
    const std::vector<std::string> rows = {
        "##########################", //
        "##########################", //
        "##########################", //
        "##########################", //
        "####...........#........##", //
        "###............#.........#", //
        "#.....######...#....B....#", //
        "#..............#.........#", //
        "#......*...............E.#", //
        "#....#####.......#########", //
        "#P.......................#", //
        "##########################", //
        "##########################", //
        "##########################", //
        "##########################",
    };
    std::ostringstream text;
    text << "<map width=\"" << rows[0].size() << "\" height=\"" << rows.size()
         << "\" tilewidth=\"32\" tileheight=\"32\"><objectgroup name=\"Objects\" visible=\"0\">";
    int id = 40;
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const char* type = c == '#'   ? "puffet.blocks.Wall"
                               : c == 'E' ? "puffet.puzzles.ExitRight"
                               : c == 'B' ? "puffet.blocks.FourDir"
                               : c == '*' ? "puffet.puzzles.Star"
                               : c == 'P' ? "puffet.players.Player"
                                          : nullptr;
            if (!type) continue;
            text << "<object id=\"" << id++ << "\" type=\"" << type << "\" x=\"" << x * 32 << "\" y=\""
                 << y * 32 << "\" width=\"32\" height=\"32\"";
            if (c == 'B')
                text << "><properties><property name=\"weight\" value=\"2\"/></properties></object>";
            else
                text << "/>";
        }
    text << "</objectgroup></map>";
    return text.str();
}

struct ObjectSeen {
    std::string type, x, y, properties;
    bool operator==(const ObjectSeen&) const = default;
};

std::vector<ObjectSeen> objectsOf(const std::string& mapText) {
    pugi::xml_document document;
    document.load_string(mapText.c_str());
    std::vector<ObjectSeen> objects;
    for (pugi::xml_node group : document.child("map").children("objectgroup"))
        for (pugi::xml_node object : group.children("object")) {
            std::ostringstream properties;
            object.child("properties").print(properties, "", pugi::format_raw);
            objects.push_back({object.attribute("type").value(), object.attribute("x").value(),
                               object.attribute("y").value(), properties.str()});
        }
    return objects;
}

TEST(LevelPaintFamilies, EachWorldPaintsOnlyItsTilesetsDeclaredAsBuilt) {
    for (int world = 1; world <= 5; ++world) {
        const std::string name = "world" + std::to_string(world) + "_level07";
        const std::string painted = paintMap(testMap(), familyForMap(name));
        expectArtOfWorld(painted, world, name);
        expectObjectGroupPlace(painted, world, name);
    }
}

// Every role a family has shows up on a map that gives it work, so a family's tileset list is not
// only named but painted with.
TEST(LevelPaintFamilies, EveryRoleOfAWorldPaintsSomething) {
    for (int world = 2; world <= 5; ++world) {
        const std::string name = "world" + std::to_string(world) + "_level07";
        const levelpaint::Family family = familyForMap(name);
        const zarn::TmxProfile map = zarn::TmxProfile::parse(paintMap(testMap(), family));
        std::set<std::string> painted;
        for (const auto& layer : map.layers)
            for (uint32_t gid : layer.gids)
                if (gid) painted.insert(layer.name);
        std::vector<std::string> expected = {"Ground", "Buried", "Shade 1", "Floor"};
        if (!family.core.tileset.empty()) expected.push_back("Core");
        if (!family.ledge.tileset.empty()) expected.push_back("Ledges");
        if (!family.pillar.tileset.empty()) expected.push_back("Pillars");
        if (!family.runs.empty()) expected.push_back("Runs");
        if (!family.ceiling.tileset.empty()) expected.push_back("Ceiling");
        for (const std::string& layer : expected)
            EXPECT_TRUE(painted.count(layer)) << name << ": nothing in " << layer;
    }
}

TEST(LevelPaintFamilies, TheSameObjectsGiveTheSameArtAndTheObjectsAreKept) {
    for (int world = 1; world <= 5; ++world) {
        const std::string name = "world" + std::to_string(world) + "_level07";
        const levelpaint::Family family = familyForMap(name);
        const std::string painted = paintMap(testMap(), family);
        EXPECT_EQ(paintMap(testMap(), family), painted) << name;
        EXPECT_EQ(paintMap(painted, family), painted) << name << ": repainting a painted map changes it";
        EXPECT_EQ(objectsOf(painted), objectsOf(testMap())) << name;
        pugi::xml_document document;
        document.load_string(painted.c_str());
        const pugi::xml_node group = document.child("map").child("objectgroup");
        EXPECT_STREQ(group.attribute("visible").value(), "0") << name << ": the group's hiding is lost";
        int id = 1;
        for (pugi::xml_node object : group.children("object"))
            EXPECT_EQ(object.attribute("id").as_int(), id++) << name;
        EXPECT_EQ(document.child("map").attribute("nextobjectid").as_int(), id) << name;
    }
}

TEST(LevelPaintFamilies, TheFamilyIsPickedByTheMapsWorld) {
    struct Case {
        const char* map;
        const char* ground; // the family's skin tells it apart
    };
    for (const Case c : {Case{"world1_level03", "forest_dirt"}, Case{"world2_level20", "ice_dirt"},
                         Case{"world3_level01", "temple_sand"}, Case{"world4_level31", "science_wallComplex"},
                         Case{"world5_level11", "space_dirt1"}, Case{"world6_level01", "forest_dirt"},
                         Case{"world2", "forest_dirt"}, Case{"sample", "forest_dirt"}})
        EXPECT_EQ(familyForMap(c.map).ground.tileset, c.ground) << c.map;
}

// Maps committed unpainted, with no tilesets and no tile layer at all, are painted at merge time and
// draw with the wall auto-painter until then, so such a map passes; every painted map must agree with
// its world's family.
TEST(LevelPaintFamilies, EveryBuiltInMapAgreesWithItsWorldsFamily) {
    const auto levels = builtin_levels::all();
    ASSERT_FALSE(levels.empty());
    for (const auto& level : levels) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(level.text.c_str())) << level.name;
        if (!document.child("map").child("layer")) continue;
        const int world = worldOf(level.name);
        expectArtOfWorld(level.text, world, level.name);
        expectObjectGroupPlace(level.text, world, level.name);
        pugi::xml_document repainted;
        repainted.load_string(paintMap(level.text, familyForMap(level.name)).c_str());
        EXPECT_EQ(tilesetNames(document.child("map")), tilesetNames(repainted.child("map")))
            << level.name << ": not the tilesets its world's family paints";
    }
}

} // namespace
