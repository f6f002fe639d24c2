#pragma once

#include "zarn2D/TmxProfile.h"
#include "zarn2D/Z2dDocument.h"

#include <memory>
#include <pugixml.hpp>
#include <string>

namespace zarn::mapwriter {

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
};

} // namespace zarn::mapwriter
