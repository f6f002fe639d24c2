#include "levelpaint/Families.h"

namespace levelpaint {

namespace {

// The columns of a 7 x 7 scatter sheet follow the items listed in its tile recipe.
const std::vector<int> ALL_COLUMNS = {0, 1, 2, 3, 4, 5, 6};

Sheet wide(const std::string& tileset) {
    return {tileset, 10};
}
Sheet square(const std::string& tileset) {
    return {tileset, 7};
}

} // namespace

Family forestFamily() {
    Family forest;
    forest.ground = wide("forest_dirt");
    forest.shade = wide("general_Shadows");
    forest.stones = {"forest_bigstonedecals", {0, 1, 4, 5}}; // rock, pebble, crack, rock
    forest.fossils = {"forest_bigstonedecals", {3}};
    forest.roots = {"forest_bigstonedecals", {2, 6}};
    forest.floor = {"forest_bushroomsmixed", {2, 3, 4, 6}};  // tufts and flowers
    forest.clusters = {{"forest_bushroomsmixed", {0, 1, 5}}, // bushes and red mushrooms
                       {"forest_mushrooms1", ALL_COLUMNS},
                       {"forest_mushrooms3", ALL_COLUMNS},
                       {"forest_mushrooms4", ALL_COLUMNS}};
    forest.ceiling = {"forest_treedecorations", ALL_COLUMNS};
    return forest;
}

Family frozenWoodsFamily() {
    Family woods;
    woods.ground = wide("ice_dirt");
    woods.shade = wide("general_Shadows");
    woods.core = square("ice_bigstone");
    woods.ledge = square("ice_ice");
    woods.pillar = square("ice_columns");
    woods.stones = {"ice_bigstonedecals", {1, 5, 6}};   // cracks and pebbles
    woods.fossils = {"ice_bigstonedecals", {3}};        // a crystal
    woods.carvings = {"ice_bigstonedecals", {1, 2, 5}}; // cracks and frost in the rock
    woods.floor = {"ice_bigstonedecals", {3}};          // crystals
    woods.clusters = {{"ice_treedecorations", {1, 4}},  // firs
                      {"ice_treedecorations", {5}}};    // snowy bushes
    woods.ceiling = {"ice_treedecorations", {0, 2, 3}}; // icicles and lanterns
    return woods;
}

Family desertFamily() {
    Family desert;
    desert.ground = wide("temple_sand");
    desert.shade = wide("general_Shadows");
    desert.core = wide("temple_smallbricks");
    desert.ledge = square("temple_slabs");
    desert.pillar = square("temple_columns");
    desert.runs = {square("temple_striped")};
    desert.stones = {"forest_bigstonedecals", {0, 1, 4, 5}};     // rock, pebble, crack, rock
    desert.carvings = {"temple_decorations", {2, 4, 5}};         // glyphs and eyes
    desert.floor = {"temple_decorations", {0, 0, 0, 1}};         // vases, and now and then a torch
    desert.clusters = {{"temple_decorations", {3, 6}},           // cacti
                       {"forest_bushroomsmixed", {0, 2, 4, 6}}}; // an oasis's bushes and tufts
    // The desert's maps name the same tilesets whether their art uses them or not.
    desert.alsoNamed = {
        wide("general_Clouds"),          square("general_Fills"),     square("general_Shadows2"),
        square("temple_bigstone"),       square("temple_bricks"),     wide("temple_brokensmallbricks"),
        square("temple_colouredbricks"), square("temple_darkbricks"), square("temple_sandstone"),
        square("temple_stones"),         square("forest_grass"),      square("forest_mushrooms4"),
        square("forest_water")};
    desert.objectsFirst = true;
    return desert;
}

Family laboratoryFamily() {
    Family lab;
    lab.ground = wide("science_wallComplex");
    lab.shade = wide("general_Shadows");
    lab.core = wide("science_greybricks");
    lab.ledge = square("science_hazard");
    lab.pillar = square("science_platform");
    lab.runs = {wide("science_pipeblue"), wide("science_pipegreen"), wide("science_pipered")};
    lab.stones = {"science_wall2Decals", {0, 1, 2, 5, 6}}; // bolts and vents
    lab.carvings = {"science_wallDecals", {0, 2, 3, 5}};   // vents, screens, gauges, warnings
    lab.floor = {"science_decorations", {0, 4}};           // drums, few
    lab.floorFifths = 1;
    lab.ceiling = {"science_decorations", {2, 6}}; // lamps and cables
    return lab;
}

Family spaceFamily() {
    Family space;
    space.ground = wide("space_dirt1");
    space.shade = wide("general_Shadows");
    space.core = wide("space_dirt4");
    space.ledge = square("space_slabs");
    space.runs = {square("space_glow"), square("space_glow2")};
    space.stones = {"space_dirt1_impact1", {0, 2, 3, 4}};  // craters and cracks
    space.fossils = {"space_dirt1_impact2", {2}};          // a crystal
    space.carvings = {"space_dirt4_impact1", {0, 2, 4}};   // craters in the dark rock
    space.floor = {"space_dirt1_impact2", {2, 4, 6}};      // crystals
    space.clusters = {{"space_tentaclesBits", {0, 3, 6}}}; // suckers
    space.ceiling = {"space_tentaclesBits", {2, 4}};       // spores
    return space;
}

Family familyForMap(const std::string& mapName) {
    static const std::string prefix = "world";
    if (mapName.rfind(prefix, 0) == 0 && mapName.size() > prefix.size() + 1 &&
        mapName[prefix.size() + 1] == '_')
        switch (mapName[prefix.size()]) {
        case '2':
            return frozenWoodsFamily();
        case '3':
            return desertFamily();
        case '4':
            return laboratoryFamily();
        case '5':
            return spaceFamily();
        default:
            break;
        }
    return forestFamily();
}

} // namespace levelpaint
