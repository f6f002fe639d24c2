/*
 * Serves a level pack from a data folder: world records, level maps, tileset and background
 * pictures, and music paths. Names are checked against fixed sets before a path is built from
 * them, so an unlisted name gives an empty result without touching the disk. Backgrounds have a
 * path of their own: prepareImage starts decoding on a worker, decodedImage asks whether it is
 * done, and image takes the result or loads the file itself, keeping the latest one.
 * levelsWithoutMap and mapProblems check the pack's contents.
 */
#include "puffet/levelpacks/QuendleFinal.h"

#include "platform/WholeFile.h"
#include "puffet/Config.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/TmxProfile.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace puffet::levelpacks {

using zarn::WorldRecord;
using NameSet = std::set<std::string, std::less<>>;

namespace {

// The level is padded to two digits and the world is not: world 4, level 7 gives "world4_level07".
std::string levelName(int world, int level) {
    char name[24];
    std::snprintf(name, sizeof name, "world%d_level%02d", world, level);
    return name;
}

// Both ends are included, and a first above the last gives an empty list.
std::vector<std::string> levelRange(int world, int first, int last) {
    std::vector<std::string> names;
    for (int level = first; level <= last; ++level)
        names.push_back(levelName(world, level));
    return names;
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The world's music: the "TA" tracks serve the first character and the fallback, the "TB" tracks the
// second; 1 is the variant without enemies, 2 the one with them.
WorldRecord worldRecord(std::string name, uint32_t bgColor, std::vector<std::string> levels,
                        const std::string& theme, std::string background) {
    // The theme "forest" gives "TAforest1" and "TAforest2" for the first character, "TBforest1"
    // and "TBforest2" for the second. allMusic must hold the same names, or musicFile will refuse
    // them.
    return {.name = std::move(name),
            .bgColor = bgColor,
            .levels = std::move(levels),
            .music = "TA" + theme + "1",
            .music_puffet_stripped = "TA" + theme + "1",
            .music_puffet_enemies = "TA" + theme + "2",
            .music_vaviz_stripped = "TB" + theme + "1",
            .music_vaviz_enemies = "TB" + theme + "2",
            .background = std::move(background)};
}

// This set is wider than the worlds' lists: levels 9 and 11 to 19 of world 4 can be read by name
// although world4_levels leaves them out.
NameSet allLevelMaps() {
    NameSet names;
    for (int world : {1, 2, 3, 5})
        for (const auto& name : levelRange(world, 1, 20))
            names.insert(name);
    for (int level = 1; level <= 31; ++level)
        if (level != 27) names.insert(levelName(4, level));
    return names;
}

// Names as the maps' tilesets spell them. image expects the same names with "_32" at the end, as
// the picture files have it.
NameSet allTilesets() {
    return {
        "forest_bigstone",
        "forest_bigstonedecals",
        "forest_bigstonegrass",
        "forest_bricks",
        "forest_bushroomsmixed",
        "forest_dirt",
        "forest_dirt2",
        "forest_grass",
        "forest_leaves",
        "forest_leaves2",
        "forest_mushrooms1",
        "forest_mushrooms2",
        "forest_mushrooms3",
        "forest_mushrooms4",
        "forest_mushrooms5",
        "forest_tree",
        "forest_tree2",
        "forest_treedecorations",
        "forest_treedecorations2",
        "forest_water",
        "general_Clouds",
        "general_Fills",
        "general_Shadows",
        "general_Shadows2",
        "ice_bigstone",
        "ice_bigstonedecals",
        "ice_bigstonegrass",
        "ice_bricks",
        "ice_bricks2",
        "ice_bricks3",
        "ice_bricks4",
        "ice_columns",
        "ice_dirt",
        "ice_dirt2",
        "ice_frame",
        "ice_frame2",
        "ice_frame3",
        "ice_grass_copy",
        "ice_ice",
        "ice_ice2",
        "ice_ice3",
        "ice_leaves",
        "ice_patternbricks",
        "ice_snow",
        "ice_stones",
        "ice_striped",
        "ice_tree",
        "ice_treedecorations",
        "science_anglepipes",
        "science_anglepipes2",
        "science_anglepipes3",
        "science_borderstuds",
        "science_borderstudsComplex",
        "science_bricks",
        "science_bricksred",
        "science_broken",
        "science_broken2",
        "science_crates",
        "science_crates2",
        "science_decorations",
        "science_dirt",
        "science_dirt2",
        "science_dirtDecals",
        "science_greybricks",
        "science_hazard",
        "science_pipeblue",
        "science_pipegreen",
        "science_pipered",
        "science_platform",
        "science_platform2",
        "science_slantedbricks",
        "science_smallpipes",
        "science_smallpipes2",
        "science_stones",
        "science_templebricks",
        "science_wall",
        "science_wall2",
        "science_wall2Complex",
        "science_wall2Decals",
        "science_wallComplex",
        "science_wallDecals",
        "space_dirt1",
        "space_dirt1_impact1",
        "space_dirt1_impact2",
        "space_dirt2",
        "space_dirt2_impact1",
        "space_dirt2_impact2",
        "space_dirt3",
        "space_dirt3_impact1",
        "space_dirt3_impact2",
        "space_dirt4",
        "space_dirt4_impact1",
        "space_dirt4_impact2",
        "space_glow",
        "space_glow2",
        "space_rocket1",
        "space_rocket2",
        "space_rocket3",
        "space_rocket4",
        "space_rocket5",
        "space_satellite",
        "space_slabs",
        "space_templebricks",
        "space_templebricks2",
        "space_tentacles1",
        "space_tentacles2",
        "space_tentaclesBits",
        "temple_bigstone",
        "temple_bricks",
        "temple_brokensmallbricks",
        "temple_colouredbricks",
        "temple_columns",
        "temple_darkbricks",
        "temple_decorations",
        "temple_sand",
        "temple_sand2",
        "temple_sandstone",
        "temple_slabs",
        "temple_smallbricks",
        "temple_stones",
        "temple_striped",
        "templates",
    };
}

// Five themes, two characters and two variants make 20 tracks.
NameSet allMusic() {
    NameSet names;
    for (const char* theme : {"forest", "castle", "temple", "lab", "space"})
        for (const char* character : {"TA", "TB"})
            for (const char* variant : {"1", "2"})
                names.insert(std::string(character) + theme + variant);
    return names;
}

bool exists(const std::string& path) {
    std::error_code error;
    // The overload with an error code returns false on a failed lookup instead of throwing, so an
    // unreadable path counts as absent.
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

const QuendleFinal& QuendleFinal::pack() {
    // Built at the first call and shared from then on.
    static const QuendleFinal shared;
    return shared;
}

// Members are initialised in the order the class declares them, not in the order written here. The
// level lists must therefore be declared before the world records that copy them, and the records
// before worlds_full and worlds_demo.
QuendleFinal::QuendleFinal(std::string folder)
    : dataFolder(std::move(folder)), world1_levels(levelRange(1, 1, 20)), world2_levels(levelRange(2, 1, 20)),
      world3_levels(levelRange(3, 1, 20)),
      world4_levels(
          joined({levelRange(4, 1, 8), levelRange(4, 10, 10), levelRange(4, 20, 26), levelRange(4, 28, 31)})),
      world5_levels(levelRange(5, 1, 20)),
      world1_demolevels(
          {"world1_level01", "world1_level08", "world1_level10", "world1_level12", "world1_level13"}),
      world1(worldRecord("THE FOREST", 0xA6CFE0, world1_levels, "forest", "bg_forest")),
      world2(worldRecord("FROZEN WOODS", 0x31434D, world2_levels, "castle", "bg_ice")),
      world3(worldRecord("DESERT", 0x8482C0, world3_levels, "temple", "bg_temple")),
      world4(worldRecord("LABORATORY", 0x332E4A, world4_levels, "lab", "bg_science")),
      world5(worldRecord("THE END", 0x000001, world5_levels, "space", "bg_space")),
      demo1(worldRecord("THE FOREST", 0xA6CFE0, world1_demolevels, "forest", "bg_forest")),
      worlds_full({world1, world2, world3, world4, world5}), worlds_demo({demo1}),
      levelMapMembers(allLevelMaps()), tilesetNames(allTilesets()),
      backgroundMembers({"bg_forest", "bg_ice", "bg_temple", "bg_science", "bg_space"}),
      musicMembers(allMusic()) {}

const std::vector<WorldRecord>& QuendleFinal::worlds() const {
    // The mode is read at each call, so a change of demoMode shows at the next one. The returned
    // reference points into this pack.
    return Config::demoMode ? worlds_demo : worlds_full;
}

std::string QuendleFinal::_levelMapPath(std::string_view levelName) const {
    return dataFolder + "/levels/" + std::string(levelName) + ".tmx";
}

std::optional<std::string> QuendleFinal::document(std::string_view memberName) const {
    if (!levelMapMembers.contains(memberName)) return std::nullopt;
    return platform::WholeFile::read(_levelMapPath(memberName));
}

std::string QuendleFinal::_backgroundPath(std::string_view memberName) const {
    return dataFolder + "/backgrounds/" + std::string(memberName) + ".png";
}

bool QuendleFinal::_keepsBackground(std::string_view memberName) const {
    // A kept picture whose width is 0 no longer counts as kept, so image loads the background
    // again.
    return _keptBackground && _keptBackgroundName == memberName && _keptBackground->width() > 0;
}

// There is one slot for a kept background, and asking for another replaces it. Tileset pictures
// are not kept: each call loads the file anew. The slots change inside const methods without a
// lock, so calls on one pack must not overlap between threads.
std::shared_ptr<platform::BitmapData> QuendleFinal::image(std::string_view memberName) const {
    if (backgroundMembers.contains(memberName)) {
        if (_keepsBackground(memberName)) return _keptBackground;
        // The name is recorded even when the file is absent. The picture is then null, which
        // _keepsBackground treats as not kept, so the next call looks at the disk again.
        _keptBackgroundName = memberName;
        if (_comingBackground.valid() && _comingBackgroundName == memberName) {
            // get waits for the worker if it is still decoding and passes on an exception it
            // threw. It also leaves the future invalid, so a prepared picture is taken once and
            // later calls find it in the kept slot.
            _keptBackground = _comingBackground.get();
        } else {
            const std::string path = _backgroundPath(memberName);
            _keptBackground = exists(path) ? platform::BitmapData::loadPNG(path) : nullptr;
        }
        return _keptBackground;
    }
    constexpr std::string_view SUFFIX = "_32";
    // "forest_grass_32" is looked up as "forest_grass". The suffix test comes first because it
    // ensures the name is long enough for the subtraction.
    if (!memberName.ends_with(SUFFIX) ||
        !tilesetNames.contains(memberName.substr(0, memberName.size() - SUFFIX.size())))
        return nullptr;
    const std::string path = dataFolder + "/tilesets/" + std::string(memberName) + ".png";
    return exists(path) ? platform::BitmapData::loadPNG(path) : nullptr;
}

// Does nothing for a name that is no background, is already kept or is already being decoded, so
// repeated calls start no second worker.
void QuendleFinal::prepareImage(std::string_view memberName) const {
    if (!backgroundMembers.contains(memberName)) return;
    if (_keepsBackground(memberName)) return;
    if (_comingBackground.valid() && _comingBackgroundName == memberName) return;
    std::string path = _backgroundPath(memberName);
    if (!exists(path)) return;
    _comingBackgroundName = memberName;
    // The worker touches nothing but its own path and result.
    _comingBackground = std::async(std::launch::async,
                                   [path = std::move(path)] { return platform::BitmapData::loadPNG(path); });
}

// Never waits for the worker: a zero timeout just reads its state, and image is called once the
// result is ready, so its get returns at once. Null means not decoded yet or never prepared.
std::shared_ptr<platform::BitmapData> QuendleFinal::decodedImage(std::string_view memberName) const {
    if (_keepsBackground(memberName)) return _keptBackground;
    const bool decoded = _comingBackground.valid() && _comingBackgroundName == memberName &&
                         _comingBackground.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    return decoded ? image(memberName) : nullptr;
}

// Gives the path of the track and not its contents; an unlisted name and an absent file both give
// nullopt.
std::optional<std::string> QuendleFinal::musicFile(std::string_view memberName) const {
    if (!musicMembers.contains(memberName)) return std::nullopt;
    std::string path = dataFolder + "/audio/" + std::string(memberName) + ".ogg";
    if (!exists(path)) return std::nullopt;
    return path;
}

std::vector<std::string> QuendleFinal::levelsWithoutMap() const {
    std::vector<std::string> missing;
    // The demo list repeats levels of world 1, so names already seen are skipped and a missing map
    // is reported once, in the order of the lists.
    NameSet seen;
    for (const auto* list :
         {&world1_levels, &world2_levels, &world3_levels, &world4_levels, &world5_levels, &world1_demolevels})
        for (const std::string& name : *list)
            if (seen.insert(name).second && !exists(_levelMapPath(name))) missing.push_back(name);
    return missing;
}

std::vector<std::string>
QuendleFinal::mapProblems(std::string_view levelName,
                          const std::function<bool(std::string_view)>& typeKnown) const {
    const std::string name(levelName);
    if (!levelMapMembers.contains(levelName)) return {name + ": no such level in the pack"};
    const auto text = document(levelName);
    // A map that gives no text yields no problem here; absent files are what levelsWithoutMap
    // reports.
    if (!text) return {};
    zarn::TmxProfile map;
    try {
        map = zarn::TmxProfile::parse(*text);
    } catch (const zarn::LevelDataError& error) {
        // A map that does not parse gives this one message, since there is nothing to check
        // further.
        return {name + ": " + error.what()};
    }
    std::vector<std::string> problems;
    if (map.tileWidth != 32 || map.tileHeight != 32)
        problems.push_back(name + ": tiles are " + std::to_string(map.tileWidth) + " x " +
                           std::to_string(map.tileHeight) + " pixels, not 32 x 32");
    for (const auto& tileset : map.tilesets)
        if (!tilesetNames.contains(tileset.name))
            problems.push_back(name + ": tileset \"" + tileset.name + "\" is not in the pack");
    // Each unknown object adds its own message, so a type used three times in a level is listed
    // three times.
    for (const auto& group : map.objectGroups)
        for (const auto& object : group.objects)
            if (!typeKnown(object.type))
                problems.push_back(name + ": object type \"" + object.type + "\" is not known");
    return problems;
}

} // namespace puffet::levelpacks
