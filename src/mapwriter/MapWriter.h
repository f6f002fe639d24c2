#pragma once

#include "platform/BitmapData.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/Z2dDocument.h"

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace zarn::mapwriter {

class MapTool;

// A type the map tool offers: the label shown, its index in the list, the level type name and the
// colour of its rectangles.
struct MapItem {
    std::string label;
    int data = 0;
    std::string data2;
    uint32_t data3 = 0;
};

// The map writer's shared state: the current level document and the grid geometry that the map grid,
// the desktop map tool and the level editor share, with the conversions between Tiled maps and level
// documents.
class MapWriter {
public:
    // The current level document; the map grid replaces it after every change.
    static Z2dDocument stageXML;
    // The meta element of the current document; the grid writes into it and carries it into each new one.
    static Z2dMeta metaXML;
    // The Tiled map last loaded into the map tool: stageTMX keeps its tilesets and layers.
    static std::unique_ptr<pugi::xml_document> loadedTMX;
    // The map tool's placeable types, filled by the program that runs the tool before it makes it.
    static std::vector<MapItem> items;
    // A tile sheet the map tool draws maps with when none was loaded; none unless a host sets one.
    static std::shared_ptr<platform::BitmapData> mapImage;
    // The running map tool, if any.
    static MapTool* instance;
    // Geometry of grids created from now on: size in cells, cell size in level pixels, drawing scale.
    static int _tilesWide, _tilesHigh;
    static int _tileWidth, _tileHeight;
    static double _scale;

    // A Tiled map's objects as a level document, in tiles, properties copied. With `name` empty every
    // object group is read, hidden ones included; otherwise only groups of that name, or with
    // `randByName` one of them picked by the gameplay random stream. The meta element is "TestLevel" on
    // "puffet.base.PuffetStage" with the map's size in tiles as bounds. Throws LevelDataError for a map
    // whose objects fall out of range in tiles (maps from TmxProfile::parse never do).
    static Z2dDocument TMX_to_Z2D(const TmxProfile& map, const std::string& name = "",
                                  bool randByName = false);

    // The current document as Tiled map text: one object group "Object Layer 1" in pixels with each
    // object's properties, no ids; tilesets and layers only from loadedTMX, whose object groups this
    // replaces.
    static std::string stageTMX();

    // Source text of a level class for metaXML: it shows the map's tiles over the sheet "forest.png"
    // and builds the level document, both read from files beside the source. Throws LevelDataError
    // when metaXML's ref or base is not a plain qualified name, so no document text reaches the code.
    static std::string stageClassSource();

    // "puffet.base.PuffetStage": identifiers joined by dots, nothing else.
    static bool isQualifiedName(const std::string& text);
};

} // namespace zarn::mapwriter
