/*
 * Keeps a process-wide table of font files by family and a cache of opened fonts by family and
 * size. Registering a family checks its file and replaces the family's earlier entry, and opening
 * looks up the path and fills the cache on first use. The cache owns the handles, so callers must
 * not close them.
 */
#include "platform/Fonts.h"

#include <SDL_ttf.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

struct Registry {
    std::vector<std::pair<std::string, std::string>> paths; // family, file, in registration order
    std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> open;
};

Registry& registry() {
    static Registry fonts;
    return fonts;
}

bool ready() {
    // The font library is started on first need; a failed start is tried again on the next call.
    return TTF_WasInit() > 0 || TTF_Init() == 0;
}

const std::string* pathOf(const std::string& family) {
    for (const auto& [name, path] : registry().paths)
        if (name == family) return &path;
    return nullptr;
}

} // namespace

bool Fonts::registerFont(const std::string& family, const std::string& path) {
    if (!ready()) return false;
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 12);
    if (!probe) return false;
    TTF_CloseFont(probe);
    Registry& fonts = registry();
    // Closes this family's cached fonts, so pointers handed out for it earlier are no longer
    // valid.
    std::erase_if(fonts.open, [&](const auto& item) { return item.first.first == family; });
    // A family registered again moves to the back, which can change the fallback: A, B becomes B,
    // A.
    std::erase_if(fonts.paths, [&](const auto& item) { return item.first == family; });
    fonts.paths.emplace_back(family, path);
    return true;
}

bool Fonts::has(const std::string& family) {
    return pathOf(family) != nullptr;
}

TTF_Font* Fonts::open(const std::string& family, int size) {
    Registry& fonts = registry();
    if (fonts.paths.empty() || size <= 0 || !ready()) return nullptr;
    const std::string& name = pathOf(family) ? family : fonts.paths.front().first;
    auto& slot = fonts.open[{name, size}];
    // A failed open leaves the slot null, so the next call tries the file again.
    if (!slot) slot.reset(TTF_OpenFont(pathOf(name)->c_str(), size));
    return slot.get();
}

} // namespace platform
