#pragma once

#include "platform/BitmapData.h"
#include "zarn2D/LevelPack.h"
#include "zarn2D/WorldRecord.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace puffet::levelpacks {

// The game's built-in levels: five worlds of twenty (one world of five in demo mode), the Tiled map of
// each level, the tileset images the maps paint with, the world backgrounds and the world music.
// Members are files of the data folder, found only by the names the pack holds:
//   levels/<level name>.tmx, tilesets/<tileset>_32.png, backgrounds/<bg_name>.png, audio/<track>.ogg.
// A member the build has not made yet (a map still to come) is looked up as nothing.
class QuendleFinal : public zarn::LevelPack {
public:
    // The pack over the build's data folder, for the whole run.
    static const QuendleFinal& pack();
    explicit QuendleFinal(std::string dataFolder = QUENDLE_DATA_DIR);

    const std::string dataFolder;

    const std::vector<std::string> world1_levels, world2_levels, world3_levels, world4_levels, world5_levels;
    const std::vector<std::string> world1_demolevels;
    const zarn::WorldRecord world1, world2, world3, world4, world5, demo1;
    const std::vector<zarn::WorldRecord> worlds_full, worlds_demo;

    // Every level map the pack holds, listed or not ("world4_level09" is in no list).
    const std::set<std::string, std::less<>> levelMapMembers;
    // Tileset names; each one's image is the member "<name>_32".
    const std::set<std::string, std::less<>> tilesetNames;
    const std::set<std::string, std::less<>> backgroundMembers;
    const std::set<std::string, std::less<>> musicMembers;

    std::string className() const override { return "puffet.levelpacks.QuendleFinal"; }
    // worlds_demo while demo mode is on, otherwise worlds_full.
    const std::vector<zarn::WorldRecord>& worlds() const override;
    std::optional<std::string> document(std::string_view memberName) const override;
    // A tileset image decoded afresh; a world picture shared with its last user while it is whole
    // (nobody disposed it).
    std::shared_ptr<platform::BitmapData> image(std::string_view memberName) const override;
    // Starts decoding a world picture on a worker thread; the image() call that wants it waits for the
    // worker only if it has not finished. Nothing for other members or a picture already kept.
    void prepareImage(std::string_view memberName) const override;
    // The world picture image() would give, if it is kept or its worker has finished; nullptr rather than
    // waiting.
    std::shared_ptr<platform::BitmapData> decodedImage(std::string_view memberName) const;
    std::optional<std::string> musicFile(std::string_view memberName) const override;

    // The levels of the full and demo lists whose map is not in the data folder yet, each once.
    std::vector<std::string> levelsWithoutMap() const;
    // What is wrong with the level's map, one line each: unreadable, not 32-pixel tiles, a tileset the
    // pack does not hold, an object type `typeKnown` refuses. Empty for a sound map, and for a map the
    // data folder does not hold yet.
    std::vector<std::string> mapProblems(std::string_view levelName,
                                         const std::function<bool(std::string_view)>& typeKnown) const;

private:
    std::string _levelMapPath(std::string_view levelName) const;
    std::string _backgroundPath(std::string_view memberName) const;
    // The kept world picture is this member's and nobody disposed it.
    bool _keepsBackground(std::string_view memberName) const;

    // The world picture decoded last: the intro's picture is the first level's, wanted again as the
    // level starts, and decoding it takes several frames.
    mutable std::string _keptBackgroundName;
    mutable std::shared_ptr<platform::BitmapData> _keptBackground;
    // The world picture a worker is decoding, its own until image() takes it.
    mutable std::string _comingBackgroundName;
    mutable std::future<std::shared_ptr<platform::BitmapData>> _comingBackground;
};

} // namespace puffet::levelpacks
