#include "puffet/base/TilesetShelf.h"

namespace puffet {

zarn::rendering::Render::TilesetImages TilesetShelf::lookup(const zarn::LevelPack& pack) {
    return [this, &pack](const std::string& member) { return image(pack, member); };
}

std::shared_ptr<platform::BitmapData> TilesetShelf::image(const zarn::LevelPack& pack,
                                                          const std::string& member) {
    if (_pack != &pack) {
        _held.clear();
        _pack = &pack;
    }
    for (auto it = _held.begin(); it != _held.end(); ++it)
        if (it->first == member) {
            _held.splice(_held.begin(), _held, it);
            return it->second;
        }
    auto image = pack.image(member);
    if (!image) return nullptr;
    _held.emplace_front(member, image);
    if (_held.size() > CAPACITY) _held.pop_back();
    return image;
}

} // namespace puffet
