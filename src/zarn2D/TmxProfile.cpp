/*
 * Reads a Tiled map's XML into a TmxProfile, and stops with a LevelDataError at the first value it
 * refuses. parse() takes the map's own sizes first, then tilesets, layers and object groups,
 * because objects are measured against the tile size. Helpers do the reading for each element and
 * receive a label that says where they are, so a message can point at the element. The caps on
 * layer cells and on objects are running totals over the whole map, not limits for one layer or
 * group.
 */
#include "zarn2D/TmxProfile.h"

#include "zarn2D/LevelDataError.h"
#include "zarn2D/LevelDataLimits.h"
#include "zarn2D/LevelXml.h"
#include "zarn2D/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace zarn {
namespace {

// The tile-id bits below the three flip flags.
constexpr uint32_t LARGEST_FIRSTGID = 0x1FFFFFFF;

// The index counts from 0 but the label from 1: index 2 with the name walls gives: level map:
// layer 3 ("walls").
std::string elementLabel(const char* kind, std::size_t index, const pugi::xml_node& node) {
    std::string label = "level map: " + std::string(kind) + " " + std::to_string(index + 1);
    const std::string_view name = node.attribute("name").value();
    if (!name.empty()) label += " (" + quotedForMessage(name) + ")";
    return label;
}

// The text is read as a double first, so "32.0" and "1e1" pass as whole numbers while "1.5" does
// not. The range check comes before the cast, which keeps the conversion to int defined.
int wholeNumber(const pugi::xml_node& node, const char* attribute, int lowest, int highest,
                const std::string& where) {
    const double value = requiredNumber(node, attribute, where);
    if (value != std::floor(value) || value < lowest || value > highest) {
        throw LevelDataError(where + ": " + attribute + " " + numberToText(value) +
                             " is not a whole number in " + std::to_string(lowest) + ".." +
                             std::to_string(highest));
    }
    return int(value);
}

// The number of ids returned follows from the commas in the text, not from the layer's width and
// height.
std::vector<uint32_t> readCsv(const pugi::xml_node& layer, const std::string& where) {
    const pugi::xml_node data = layer.child("data");
    if (!data) throw LevelDataError(where + " has no data element");
    // A missing attribute reads as empty text, which is how Tiled marks tiles written as XML
    // elements; the message then says XML instead of quoting nothing.
    const std::string_view encoding = data.attribute("encoding").value();
    if (encoding != "csv") {
        throw LevelDataError(where + ": tile data encoding " +
                             (encoding.empty() ? std::string("XML") : quotedForMessage(encoding)) +
                             " is not read; save the map with CSV layer data");
    }
    if (data.attribute("compression")) throw LevelDataError(where + ": compressed tile data is not read");
    // Chunked data holds its ids inside child elements, where the read of this element's own text
    // would not find them.
    if (data.child("chunk"))
        throw LevelDataError(where + ": tile data in chunks (an infinite map) is not read");

    std::vector<uint32_t> gids;
    const std::string_view text = data.text().get();
    std::size_t start = 0;
    // The loop also runs when start equals the size, so a final comma yields one more entry:
    // "1,2," gives 1, 2, 0, and empty text gives a single 0.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view entry = text.substr(start, end - start);
        while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.front())))
            entry.remove_prefix(1);
        while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.back())))
            entry.remove_suffix(1);
        uint32_t gid = 0; // an empty entry (a trailing comma) is an empty cell
        if (!entry.empty()) {
            // Reading into an unsigned 32-bit value refuses "-1" and anything above 4294967295,
            // and the end check refuses "12x". Flip flags stay in the id, since nothing is masked
            // here.
            const auto result = std::from_chars(entry.data(), entry.data() + entry.size(), gid);
            if (result.ec != std::errc() || result.ptr != entry.data() + entry.size()) {
                throw LevelDataError(where + ": entry " + std::to_string(gids.size() + 1) + " " +
                                     quotedForMessage(entry) + " is not a tile id");
            }
        }
        // Tested before the push, so exactly 256 x 256 = 65536 ids fit and the next one throws.
        if (gids.size() == std::size_t(LevelDataLimits::MAX_MAP_TILES) * LevelDataLimits::MAX_MAP_TILES) {
            throw LevelDataError(where + " has more tile ids than the largest map holds");
        }
        gids.push_back(gid);
        start = end + 1;
    }
    return gids;
}

// `cells` counts the cells of the layers read before this one.
TmxProfile::Layer readLayer(const pugi::xml_node& node, std::size_t index, std::size_t& cells) {
    const std::string where = elementLabel("layer", index, node);
    TmxProfile::Layer layer;
    layer.name = node.attribute("name").value();
    layer.width = wholeNumber(node, "width", 1, LevelDataLimits::MAX_MAP_TILES, where);
    layer.height = wholeNumber(node, "height", 1, LevelDataLimits::MAX_MAP_TILES, where);
    // Both sides are already limited to 256, so one layer adds at most 65536 and the sum cannot
    // overflow.
    cells += std::size_t(layer.width) * std::size_t(layer.height);
    // Comes before the ids are read, so a layer over the cap costs no CSV work. The cap of 45360
    // is below 256 x 256, so a layer with both sides at their largest is refused.
    if (cells > LevelDataLimits::MAX_LAYER_CELLS) {
        throw LevelDataError(where + ": the tile layers have more than " +
                             std::to_string(LevelDataLimits::MAX_LAYER_CELLS) + " cells in all");
    }
    // Only the exact text "0" hides a layer; a missing attribute leaves it visible.
    layer.visible = std::string_view(node.attribute("visible").value()) != "0";
    layer.gids = readCsv(node, where);
    return layer;
}

// The cap covers all property groups of the object together. Properties keep document order, and a
// repeated name stays as a separate entry.
std::vector<Z2dProperty> readProperties(const pugi::xml_node& object, const std::string& where) {
    std::vector<Z2dProperty> properties;
    for (const pugi::xml_node& group : object.children("properties")) {
        for (const pugi::xml_node& property : group.children("property")) {
            if (properties.size() == LevelDataLimits::MAX_PROPERTIES) {
                throw LevelDataError(where + " has more than " +
                                     std::to_string(LevelDataLimits::MAX_PROPERTIES) + " properties");
            }
            const std::string name = property.attribute("name").value();
            if (name.empty()) throw LevelDataError(where + " has a property without a name");
            // Tiled writes multi-line values as the element's text instead of a value attribute.
            const pugi::xml_attribute value = property.attribute("value");
            // The test is whether the attribute exists, so an empty value attribute stays empty
            // and does not fall back to the element's text.
            properties.push_back({name, value ? value.value() : property.text().get()});
        }
    }
    return properties;
}

// Needs the map's tile sizes to be filled in already, since positions and sizes are checked in
// tiles although the file gives pixels.
TmxProfile::Object readObject(const pugi::xml_node& node, const std::string& where, const TmxProfile& map) {
    TmxProfile::Object object;
    object.type = node.attribute("type").value();
    object.x = requiredNumber(node, "x", where);
    object.y = requiredNumber(node, "y", where);
    object.width = requiredNumber(node, "width", where);
    object.height = requiredNumber(node, "height", where);
    const auto checkPosition = [&](double pixels, int tile, const char* what) {
        // With 32-pixel tiles, -32768 is exactly 1024 tiles out and passes, while -32769 is
        // refused.
        if (std::fabs(pixels / tile) > LevelDataLimits::MAX_COORDINATE_TILES) {
            throw LevelDataError(where + ": " + what + " " + numberToText(pixels) + " lies more than " +
                                 numberToText(LevelDataLimits::MAX_COORDINATE_TILES) +
                                 " tiles from the origin");
        }
    };
    const auto checkSize = [&](double pixels, int tile, const char* what) {
        // Zero and negative sizes are refused; with 32-pixel tiles the largest size allowed is
        // 8192.
        if (pixels <= 0 || pixels / tile > LevelDataLimits::MAX_OBJECT_TILES) {
            throw LevelDataError(where + ": " + what + " " + numberToText(pixels) + " is not in (0, " +
                                 numberToText(LevelDataLimits::MAX_OBJECT_TILES) + "] tiles");
        }
    };
    checkPosition(object.x, map.tileWidth, "x");
    checkPosition(object.y, map.tileHeight, "y");
    checkSize(object.width, map.tileWidth, "width");
    checkSize(object.height, map.tileHeight, "height");
    object.properties = readProperties(node, where);
    return object;
}

} // namespace

TmxProfile TmxProfile::parse(std::string_view xml) {
    // Root and the nodes below are handles into this document, so it has to stay in scope until
    // the map is complete.
    const auto document = parseLevelXml(xml, "level map");
    const pugi::xml_node root = document->document_element();
    if (std::string_view(root.name()) != "map") {
        throw LevelDataError("level map: the root element is " + quotedForMessage(root.name()) +
                             ", not \"map\"");
    }
    TmxProfile map;
    // A map written from an empty editor level has no extent, so 0 is a valid map size.
    map.width = wholeNumber(root, "width", 0, LevelDataLimits::MAX_MAP_TILES, "level map");
    map.height = wholeNumber(root, "height", 0, LevelDataLimits::MAX_MAP_TILES, "level map");
    // The lower bound of 1 matters beyond the map itself: readObject() divides by both tile sizes.
    map.tileWidth = wholeNumber(root, "tilewidth", 1, LevelDataLimits::MAX_TILE_PIXELS, "level map");
    map.tileHeight = wholeNumber(root, "tileheight", 1, LevelDataLimits::MAX_TILE_PIXELS, "level map");

    for (const pugi::xml_node& node : root.children("tileset")) {
        if (map.tilesets.size() == LevelDataLimits::MAX_TILESETS) {
            throw LevelDataError("level map has more than " + std::to_string(LevelDataLimits::MAX_TILESETS) +
                                 " tilesets");
        }
        const std::string where = elementLabel("tileset", map.tilesets.size(), node);
        // The lowest id is 1 because 0 stands for an empty cell. The upper bound keeps ids clear
        // of the flip flags and fits an int, so the cast to unsigned below loses nothing.
        const int firstgid = wholeNumber(node, "firstgid", 1, int(LARGEST_FIRSTGID), where);
        map.tilesets.push_back({uint32_t(firstgid), node.attribute("name").value()});
    }
    // Passed by reference to each readLayer() call, which adds its own cells: two layers of 100 x
    // 100 bring it to 20000.
    std::size_t cells = 0;
    // Only direct children of the root are visited, in document order, which is also the order of
    // the stored layers.
    for (const pugi::xml_node& node : root.children("layer")) {
        if (map.layers.size() == LevelDataLimits::MAX_LAYERS) {
            throw LevelDataError("level map has more than " + std::to_string(LevelDataLimits::MAX_LAYERS) +
                                 " tile layers");
        }
        map.layers.push_back(readLayer(node, map.layers.size(), cells));
    }
    // Declared outside the group loop so that splitting objects over several groups does not raise
    // the limit.
    std::size_t objectCount = 0;
    for (const pugi::xml_node& groupNode : root.children("objectgroup")) {
        ObjectGroup group{groupNode.attribute("name").value(), {}};
        const std::string groupLabel = elementLabel("object group", map.objectGroups.size(), groupNode);
        for (const pugi::xml_node& node : groupNode.children("object")) {
            if (++objectCount > LevelDataLimits::MAX_OBJECTS) {
                throw LevelDataError("level map has more than " +
                                     std::to_string(LevelDataLimits::MAX_OBJECTS) + " objects");
            }
            // Built before the object is read, so that a failure in any of its attributes can name
            // the group, the object's place counted from 1, and its type, quoted even when empty.
            const std::string where = groupLabel + ", object " + std::to_string(group.objects.size() + 1) +
                                      " (" + quotedForMessage(node.attribute("type").value()) + ")";
            group.objects.push_back(readObject(node, where, map));
        }
        map.objectGroups.push_back(std::move(group));
    }
    return map;
}

} // namespace zarn
