#pragma once

#include "platform/BitmapData.h"
#include "zarn2D/LevelPack.h"
#include "zarn2D/rendering/Render.h"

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

private:
    const zarn::LevelPack* _pack = nullptr;
    std::list<std::pair<std::string, std::shared_ptr<platform::BitmapData>>> _held; // the latest first
};

} // namespace puffet
