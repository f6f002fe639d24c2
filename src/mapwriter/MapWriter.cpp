/*
 * Holds the level state that the map tools share and converts it between Tiled maps, level
 * documents and class source. TMX_to_Z2D() is a pure reading of a map, apart from an optional
 * random draw, and leaves the shared state alone. stageTMX() and stageClassSource() work from the
 * statics instead, so their result depends on the last document and map stored there. Positions
 * are in tiles inside a document and in pixels inside a Tiled map, and each conversion crosses
 * that line.
 */
#include "mapwriter/MapWriter.h"

#include "platform/Random.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/LevelXml.h"
#include "zarn2D/NumberText.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace zarn::mapwriter {

Z2dDocument MapWriter::stageXML{Z2dMeta{}, {}};
Z2dMeta MapWriter::metaXML;
std::unique_ptr<pugi::xml_document> MapWriter::loadedTMX;
// With these defaults a grid covers 160 * 32 = 5120 level pixels each way and is drawn at half
// that size.
int MapWriter::_tilesWide = 160, MapWriter::_tilesHigh = 160;
int MapWriter::_tileWidth = 32, MapWriter::_tileHeight = 32;
double MapWriter::_scale = 0.5;
std::vector<MapItem> MapWriter::items;
std::shared_ptr<platform::BitmapData> MapWriter::mapImage;
MapTool* MapWriter::instance = nullptr;

namespace {

// An existing attribute is overwritten in place. Appending every time would leave a loaded map's
// root with the same attribute twice.
void setAttribute(pugi::xml_node& node, const char* name, const std::string& value) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) attribute = node.append_attribute(name);
    attribute.set_value(value.c_str());
}

// Level data names engine classes by their original package; the code has them in zarn2D/.
constexpr const char* ENGINE_PACKAGE = "net.kelvorn.zarn2D.";
constexpr const char* GAME_BASE_PACKAGE = "puffet.base.";

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: it would match at every position and the loop would
// never end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

Z2dDocument MapWriter::TMX_to_Z2D(const TmxProfile& map, const std::string& name, bool randByName) {
    Z2dDocument document;
    document.meta = {"TestLevel", "puffet.base.PuffetStage", double(map.width), double(map.height)};

    std::vector<const TmxProfile::ObjectGroup*> groups;
    for (const TmxProfile::ObjectGroup& group : map.objectGroups) {
        if (name.empty() || group.name == name) groups.push_back(&group);
    }
    // The check for an empty list matters: without it a name that matches no group would ask for a
    // random index among zero groups.
    if (randByName && !groups.empty()) {
        const TmxProfile::ObjectGroup* picked =
            groups[platform::Random::gameplay().nextInt(int(groups.size()))];
        groups = {picked};
    }
    for (const TmxProfile::ObjectGroup* group : groups) {
        for (const TmxProfile::Object& object : group->objects) {
            // Pixels become tiles by the map's own tile size, not by MapWriter's: an x of 64 in a
            // map of 32-pixel tiles becomes 2.
            document.objects.push_back({object.type, object.x / map.tileWidth, object.y / map.tileHeight,
                                        object.width / map.tileWidth, object.height / map.tileHeight,
                                        object.properties});
        }
    }
    document.validate();
    return document;
}

// The extents are the furthest right and bottom edges of the objects, in tiles and cut to whole
// numbers: an object at x 10 with width 2.75 gives 12. A document without objects gives 0 by 0.
std::string MapWriter::stageTMX() {
    double right = 0, bottom = 0;
    for (const Z2dObject& object : stageXML.objects) {
        right = std::max(right, object.x + object.width);
        bottom = std::max(bottom, object.y + object.height);
    }
    const std::string extentW = std::to_string(static_cast<long long>(right));
    const std::string extentH = std::to_string(static_cast<long long>(bottom));

    // `map` is only a handle into a document, so `fresh` has to live until the text has been
    // printed.
    pugi::xml_document fresh;
    pugi::xml_node map;
    if (loadedTMX) {
        map = loadedTMX->document_element();
        // The groups are removed from loadedTMX itself, not from a copy. Each save therefore drops
        // the group that the previous save appended, and groups do not pile up.
        while (pugi::xml_node group = map.child("objectgroup"))
            map.remove_child(group);
    } else {
        map = fresh.append_child("map");
    }
    setAttribute(map, "version", "1.0");
    setAttribute(map, "orientation", "orthogonal");
    // A loaded map keeps its own width and height, which its tile layers were made for; only a
    // fresh map is sized by its objects.
    if (!loadedTMX) {
        setAttribute(map, "width", extentW);
        setAttribute(map, "height", extentH);
    }
    setAttribute(map, "tilewidth", std::to_string(_tileWidth));
    setAttribute(map, "tileheight", std::to_string(_tileHeight));

    pugi::xml_node group = map.append_child("objectgroup");
    setAttribute(group, "name", "Object Layer 1");
    setAttribute(group, "width", extentW);
    setAttribute(group, "height", extentH);
    for (const Z2dObject& object : stageXML.objects) {
        pugi::xml_node element = group.append_child("object");
        setAttribute(element, "type", object.ref);
        // Back to pixels by MapWriter's tile size: an x of 2.5 with 32-pixel tiles is written as
        // 80.
        setAttribute(element, "x", numberToText(object.x * _tileWidth));
        setAttribute(element, "y", numberToText(object.y * _tileHeight));
        setAttribute(element, "width", numberToText(object.width * _tileWidth));
        setAttribute(element, "height", numberToText(object.height * _tileHeight));
        if (object.properties.empty()) continue;
        pugi::xml_node properties = element.append_child("properties");
        for (const Z2dProperty& property : object.properties) {
            pugi::xml_node entry = properties.append_child("property");
            setAttribute(entry, "name", property.name);
            // Tiled keeps a value of several lines as the element's text; an attribute would lose them.
            if (property.value.find('\n') == std::string::npos)
                setAttribute(entry, "value", property.value);
            else
                entry.text().set(property.value.c_str());
        }
    }
    // Printing starts at the root element, so the text has no XML declaration and nothing that
    // stood outside the root in the loaded file.
    std::ostringstream text;
    map.print(text, " ", pugi::format_indent | pugi::format_no_declaration);
    return text.str();
}

bool MapWriter::isQualifiedName(const std::string& text) {
    // True while an identifier still has to begin. A dot or the end in that state is an error,
    // which rejects "", ".a", "a..b" and "a."; a digit is refused there too, so "a.2b" fails while
    // "a.b2" passes.
    bool atStart = true;
    for (const char c : text) {
        if (c == '.') {
            if (atStart) return false;
            atStart = true;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
                   (!atStart && std::isdigit(static_cast<unsigned char>(c)))) {
            atStart = false;
        } else {
            return false;
        }
    }
    return !atStart;
}

std::string MapWriter::stageClassSource() {
    for (const std::string* name : {&metaXML.ref, &metaXML.base}) {
        if (!isQualifiedName(*name)) {
            throw LevelDataError("level meta: " + quotedForMessage(*name) + " is not a qualified class name");
        }
    }
    // For a name without a dot rfind() gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept. "caves.Level1" gives the class "Level1", while the file names further down keep the
    // full "caves.Level1".
    const std::string className = metaXML.ref.substr(metaXML.ref.rfind('.') + 1);
    std::string base = metaXML.base;
    if (base.starts_with(ENGINE_PACKAGE)) base = "zarn2D." + base.substr(std::string(ENGINE_PACKAGE).size());
    // The header path is taken here, between the two rewrites of `base`, because folders and
    // namespaces differ. "puffet.base.PuffetStage" gives the header "puffet/base/PuffetStage.h"
    // but ends as the class puffet::PuffetStage, and "zarn2D.ZarnStage" gives "zarn2D/ZarnStage.h"
    // and zarn::ZarnStage.
    const std::string baseHeader = replaceAll(base, ".", "/") + ".h";
    if (base.starts_with("zarn2D.")) base = "zarn." + base.substr(std::string("zarn2D.").size());
    // The game's base classes sit in its own namespace, not in one of their folder.
    if (base.starts_with(GAME_BASE_PACKAGE))
        base = "puffet." + base.substr(std::string(GAME_BASE_PACKAGE).size());
    base = replaceAll(base, ".", "::");
    std::string source =
        R"(// @CLASS@: a level class written by the map tool. Its three files sit beside this source.
#include "@BASE_HEADER@"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/WholeFile.h"
#include "zarn2D/ObjectRegistry.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/Z2dDocument.h"
#include "zarn2D/rendering/Render.h"

#include <filesystem>
#include <string>
#include <vector>

class @CLASS@ : public @BASE@ {
	static std::string _embed(const char* file) {
		return platform::WholeFile::read(std::filesystem::path(__FILE__).parent_path() / file).value_or("");
	}

public:
	static inline const std::string _bgSheet = _embed("forest.png");
	static inline const std::string _tmx = _embed("@REF@.tmx");
	static inline const std::string _z2d = _embed("@REF@.z2d");

	// Whichever table of level objects the base stage is built with.
	template <class Registry> explicit @CLASS@(const Registry& registry) : @BASE@(registry) {
		const auto sheet = platform::BitmapData::loadImage(std::vector<uint8_t>(_bgSheet.begin(), _bgSheet.end()));
		bg = zarn::rendering::Render::tmxBmp(zarn::TmxProfile::parse(_tmx), sheet.get());
		if (bg) display->addChildAt(bg, 0);
		loadZ2D(zarn::Z2dDocument::parse(_z2d));
	}
};
)";
    // Names that passed isQualifiedName() contain no "@", so an inserted name cannot form a new
    // marker and the order of these replacements does not matter.
    source = replaceAll(source, "@BASE_HEADER@", baseHeader);
    source = replaceAll(source, "@CLASS@", className);
    source = replaceAll(source, "@BASE@", base);
    return replaceAll(source, "@REF@", metaXML.ref);
}

} // namespace zarn::mapwriter
