#pragma once

#include "platform/Rectangle.h"

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

namespace zarn::rendering {

// Where each named region of a sprite sheet lies, read from its atlas: an XML document whose root holds
// one SubTexture element (name, x, y, width, height in pixels) per region. A region's key is its name
// without the first ".png", ".jpg", ".jpeg" and ".gif" in it; keys may hold "/" ("blocks/chandelier").
class TextureMap {
public:
    // Throws LevelDataError when the text is not an atlas (bad XML, a region without a number, or with a
    // number outside 0..BitmapData::MAX_SIDE).
    explicit TextureMap(const std::string& atlasXml);

    // Region key to rectangle; of two regions with one key the later in the document wins.
    std::map<std::string, platform::Rectangle> sprites;

    // Fills `sprites` from the document.
    void compile();
    // The region stored under `name`, else the region whose full name is `name`; a name without a
    // region (or a region of no size) gives the tile-sized square at the sheet's origin, never an error.
    platform::Rectangle getRect(const std::string& name) const;
    bool has(const std::string& name) const;
    // Calls visit(key, rectangle) for each region whose key begins with `prefix`, in key order; the
    // keys are sorted, so only those regions are looked at.
    template <typename Visit> void eachWithPrefix(const std::string& prefix, Visit visit) const {
        for (auto it = sprites.lower_bound(prefix); it != sprites.end() && it->first.starts_with(prefix);
             ++it)
            visit(it->first, it->second);
    }
    // The atlas document as text.
    std::string toString() const { return _text; }

    static std::string regionKey(std::string name);

private:
    const platform::Rectangle* _findByFullName(const std::string& name) const;

    std::string _text;
    std::unique_ptr<pugi::xml_document> _xml;
    std::map<std::string, platform::Rectangle> _byFullName;
};

} // namespace zarn::rendering
