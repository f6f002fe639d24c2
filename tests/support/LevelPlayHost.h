#pragma once

#include "TextFile.h"
#include "puffet/LevelObjectCatalogue.h"
#include "puffet/Tracking.h"
#include "puffet/base/HeadlessLevelHost.h"
#include "puffet/base/PuffetKeyController.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Steps the clock until the condition holds, at most `limitMs`; false when it never did.
inline bool stepUntil(platform::Runtime& runtime, const std::function<bool()>& condition,
                      int64_t limitMs = 5000) {
    const int64_t end = runtime.now() + limitMs;
    while (!condition()) {
        if (runtime.now() >= end) return false;
        runtime.step();
    }
    return true;
}

// The headless host of level-play tests and benchmarks.
using LevelPlayHost = puffet::HeadlessLevelHost;

// A level object placed in tiles.
struct PlacedObject {
    std::string type;
    int x, y, w = 1, h = 1;
};

// A map of the objects, `tilesWide` by `tilesHigh` tiles; with `tileset`, its walls are painted with
// tile 1 of it.
inline std::string levelMapText(int tilesWide, int tilesHigh, const std::vector<PlacedObject>& objects,
                                const std::string& tileset = "") {
    const auto number = [](int n) { return std::to_string(n); };
    std::string xml = "<map width='" + number(tilesWide) + "' height='" + number(tilesHigh) +
                      "' tilewidth='32' tileheight='32'>";
    if (!tileset.empty()) {
        std::vector<int> tiles(size_t(tilesWide * tilesHigh), 0);
        for (const PlacedObject& o : objects)
            if (o.type == "puffet.blocks.Wall")
                for (int y = std::max(0, o.y); y < std::min(tilesHigh, o.y + o.h); ++y)
                    for (int x = std::max(0, o.x); x < std::min(tilesWide, o.x + o.w); ++x)
                        tiles[size_t(y * tilesWide + x)] = 1;
        xml += "<tileset firstgid='1' name='" + tileset + "'/><layer width='" + number(tilesWide) +
               "' height='" + number(tilesHigh) + "'><data encoding='csv'>";
        for (size_t k = 0; k < tiles.size(); ++k)
            xml += number(tiles[k]) + (k + 1 < tiles.size() ? "," : "");
        xml += "</data></layer>";
    }
    xml += "<objectgroup name='Object Layer 1'>";
    for (const PlacedObject& o : objects)
        xml += "<object type='" + o.type + "' x='" + number(o.x * 32) + "' y='" + number(o.y * 32) +
               "' width='" + number(o.w * 32) + "' height='" + number(o.h * 32) + "'/>";
    return xml + "</objectgroup></map>";
}
