#include "zarn2D/rendering/SharedRegions.h"

#include "zarn2D/rendering/Render.h"

#include <map>
#include <tuple>
#include <unordered_set>

namespace zarn::rendering {

namespace {

// The sheet's version tells a new sheet at an old one's address, or changed pixels, from the sheet cut.
using Key = std::tuple<const platform::BitmapData*, uint64_t, double, double, double, double>;

struct Held {
    std::map<Key, std::weak_ptr<platform::BitmapData>> byRegion;
    std::unordered_set<const platform::BitmapData*> images;
};

// Never destroyed: images may be let go while the program's statics are torn down.
Held& held() {
    static Held* const all = new Held;
    return *all;
}

} // namespace

std::shared_ptr<platform::BitmapData> SharedRegions::cut(const platform::BitmapData& sheet,
                                                         const platform::Rectangle& rect) {
    const Key key{&sheet, sheet.version(), rect.x, rect.y, rect.width, rect.height};
    Held& all = held();
    if (const auto found = all.byRegion.find(key); found != all.byRegion.end())
        if (auto image = found->second.lock()) return image;
    std::shared_ptr<platform::BitmapData> made = Render::getSpriteData(sheet, rect);
    platform::BitmapData* const raw = made.get();
    std::shared_ptr<platform::BitmapData> shared(raw, [key, made](platform::BitmapData* image) mutable {
        Held& all = held();
        all.images.erase(image);
        if (const auto found = all.byRegion.find(key); found != all.byRegion.end() && found->second.expired())
            all.byRegion.erase(found);
        made.reset();
    });
    all.byRegion[key] = shared;
    all.images.insert(raw);
    return shared;
}

SharedRegions::Kept::Kept() {
    for (const auto& [key, image] : held().byRegion)
        if (auto alive = image.lock()) _images.push_back(std::move(alive));
}

bool SharedRegions::isShared(const platform::BitmapData* image) {
    return image && held().images.contains(image);
}

} // namespace zarn::rendering
