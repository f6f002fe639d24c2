/*
 * Turns a sprite atlas into named rectangles. The constructor parses the text, then compile fills
 * two maps in one pass, `sprites` by shortened key and `_byFullName` by full name; lookups try
 * them in that order.
 */
#include "zarn2D/rendering/TextureMap.h"

#include "platform/BitmapData.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/LevelXml.h"
#include "zarn2D/NumberText.h"
#include "zarn2D/rendering/Render.h"

namespace zarn::rendering {

namespace {

// Regions lie on a sheet, which is never larger than an image can be.
double sheetPixels(const pugi::xml_node& region, const char* attribute, const std::string& where) {
    const double value = requiredNumber(region, attribute, where);
    // Each number is tested alone, so x + width may still pass the sheet's edge.
    if (value < 0 || value > platform::BitmapData::MAX_SIDE) {
        throw LevelDataError(where + ": " + attribute + " " + numberToText(value) + " is not in 0.." +
                             std::to_string(platform::BitmapData::MAX_SIDE));
    }
    return value;
}

} // namespace

TextureMap::TextureMap(const std::string& atlasXml)
    : _text(atlasXml), _xml(parseLevelXml(atlasXml, "sprite atlas")) {
    compile();
}

void TextureMap::compile() {
    // Both maps must be emptied, since try_emplace below would keep rectangles from an earlier
    // run.
    sprites.clear();
    _byFullName.clear();
    for (const pugi::xml_node& region : _xml->document_element().children("SubTexture")) {
        const std::string name = region.attribute("name").value();
        const std::string where = "sprite atlas region " + quotedForMessage(name);
        const platform::Rectangle rect{sheetPixels(region, "x", where), sheetPixels(region, "y", where),
                                       sheetPixels(region, "width", where),
                                       sheetPixels(region, "height", where)};
        // Assignment lets a later region replace an earlier one. With "hero.png" before
        // "hero.jpg", "hero" finds the second, while "hero.png" still finds the first by its full
        // name.
        sprites[regionKey(name)] = rect;
        _byFullName.try_emplace(name, rect); // the first region of that full name
    }
}

platform::Rectangle TextureMap::getRect(const std::string& name) const {
    platform::Rectangle rect;
    if (const auto found = sprites.find(name); found != sprites.end())
        rect = found->second;
    else if (const platform::Rectangle* full = _findByFullName(name))
        rect = *full;
    // Both sides must be 0 for the default square; a region of 0 x 16 is returned as it is.
    if (rect.width == 0 && rect.height == 0) return {0, 0, Render::defaultTileSize, Render::defaultTileSize};
    return rect;
}

bool TextureMap::has(const std::string& name) const {
    return sprites.count(name) > 0 || _findByFullName(name) != nullptr;
}

std::string TextureMap::regionKey(std::string name) {
    // Each extension is removed once, wherever it stands: "a.png/b" becomes "a/b", and "a.png.png"
    // becomes "a.png".
    for (const char* extension : {".png", ".jpg", ".jpeg", ".gif"})
        if (const size_t at = name.find(extension); at != std::string::npos)
            name.erase(at, std::char_traits<char>::length(extension));
    return name;
}

const platform::Rectangle* TextureMap::_findByFullName(const std::string& name) const {
    const auto found = _byFullName.find(name);
    // The pointer leads into the map and is valid only until compile clears it.
    return found == _byFullName.end() ? nullptr : &found->second;
}

} // namespace zarn::rendering
