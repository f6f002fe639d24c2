#pragma once

#include "platform/BitmapData.h"
#include "zarn2D/LevelPack.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/rendering/Render.h"

#include <future>
#include <list>
#include <memory>
#include <string>
#include <utility>

namespace puffet {

// Tileset images of a level pack, decoded once and shared by the level starts that paint with them: a
// level's art and the picture of the level before it mostly use the same sets, and so do the levels
// of a world. Only the sets asked for last are held, a few worlds' worth at most.
class TilesetShelf {
public:
    static constexpr size_t CAPACITY = 24;

    // The pack's image `member`, shared: whoever gets it only reads it. nullptr when there is none.
    std::shared_ptr<platform::BitmapData> image(const zarn::LevelPack& pack, const std::string& member);
    // image() as a lookup for the map painter; valid while the shelf and the pack live.
    zarn::rendering::Render::TilesetImages lookup(const zarn::LevelPack& pack);
    // Starts decoding the sets `map` paints with that the shelf neither holds nor awaits, each on a
    // worker of its own; image() takes each one when it is asked for, waiting only for a worker that
    // has not finished. Decoding is most of a level's build: done early, the build frame is spared it.
    void prepare(const zarn::LevelPack& pack, const zarn::TmxProfile& map);

private:
    using Image = std::shared_ptr<platform::BitmapData>;
    // Forgets the sets of another pack.
    void _usePack(const zarn::LevelPack& pack);
    Image _keep(const std::string& member, Image image);

    const zarn::LevelPack* _pack = nullptr;
    std::list<std::pair<std::string, Image>> _held; // the latest first
    // Sets being decoded, each the worker's own until image() takes it; a worker still running when
    // the shelf goes is waited for.
    std::list<std::pair<std::string, std::future<Image>>> _coming;
};

} // namespace puffet
