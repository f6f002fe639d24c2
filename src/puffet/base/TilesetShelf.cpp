/*
 * Keeps decoded tileset images for one level pack at a time. prepare() starts workers whose
 * results wait as futures in _coming; image() moves a result to the front of _held, or decodes on
 * the calling thread when nobody has started that set.
 */
#include "puffet/base/TilesetShelf.h"

#include <algorithm>

namespace puffet {

zarn::rendering::Render::TilesetImages TilesetShelf::lookup(const zarn::LevelPack& pack) {
    return [this, &pack](const std::string& member) { return image(pack, member); };
}

void TilesetShelf::_usePack(const zarn::LevelPack& pack) {
    // Packs are told apart by address. On a change, clearing _coming blocks until its running
    // workers end, since futures from std::async wait when destroyed.
    if (_pack == &pack) return;
    _held.clear();
    _coming.clear();
    _pack = &pack;
}

std::shared_ptr<platform::BitmapData> TilesetShelf::image(const zarn::LevelPack& pack,
                                                          const std::string& member) {
    _usePack(pack);
    for (auto it = _held.begin(); it != _held.end(); ++it)
        if (it->first == member) {
            // splice relinks the node without copying it, so the iterator stays valid for the
            // return.
            _held.splice(_held.begin(), _held, it);
            return it->second;
        }
    const auto coming = std::find_if(_coming.begin(), _coming.end(),
                                     [&](const auto& entry) { return entry.first == member; });
    if (coming == _coming.end()) return _keep(member, pack.image(member));
    Image decoded = coming->second.get();
    _coming.erase(coming);
    return _keep(member, std::move(decoded));
}

TilesetShelf::Image TilesetShelf::_keep(const std::string& member, Image image) {
    // A missing image is not held, so the next request tries the pack again.
    if (!image) return nullptr;
    _held.emplace_front(member, image);
    // The 25th image drops the one unused longest; its other owners keep it alive.
    if (_held.size() > CAPACITY) _held.pop_back();
    return image;
}

void TilesetShelf::prepare(const zarn::LevelPack& pack, const zarn::TmxProfile& map) {
    _usePack(pack);
    const auto named = [](const std::string& member) {
        return [&member](const auto& entry) { return entry.first == member; };
    };
    for (const zarn::TmxProfile::Tileset& tileset : map.tilesets) {
        std::string member = zarn::rendering::Render::tilesetAssetName(tileset.name);
        // Also catches a set the same map names twice.
        if (std::any_of(_held.begin(), _held.end(), named(member)) ||
            std::any_of(_coming.begin(), _coming.end(), named(member)))
            continue;
        // The worker reads nothing but the pack's file of that one set.
        auto decode = std::async(std::launch::async, [&pack, member] { return pack.image(member); });
        _coming.emplace_back(std::move(member), std::move(decode));
    }
}

} // namespace puffet
