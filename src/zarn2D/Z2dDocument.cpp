/*
 * Turns level XML into a Z2dDocument and back. Parsing has two stages: the readers copy elements
 * into structs and stop when a count limit is reached, then validate() judges ranges, sizes and
 * property names. Documents built in code go through the same validate(), so both sources meet the
 * same limits. Objects keep their order in both directions, and error messages identify an object
 * by that order.
 */
#include "zarn2D/Z2dDocument.h"

#include "zarn2D/LevelDataError.h"
#include "zarn2D/LevelDataLimits.h"
#include "zarn2D/LevelXml.h"
#include "zarn2D/NumberText.h"

#include <cmath>
#include <sstream>

namespace zarn {
namespace {

// Counts from one for the reader of the message: index 0 is reported as "object 1".
std::string objectLabel(std::size_t index, const std::string& ref) {
    return "object " + std::to_string(index + 1) + " (" + quotedForMessage(ref) + ")";
}

// Both ends are included: with a limit of 100, -100 and 100 pass and 100.5 throws. The isfinite
// test is needed because comparisons with NaN are false, so NaN would slip past the limit test.
void checkRange(double value, double limit, const std::string& where, const char* what) {
    if (!std::isfinite(value) || std::fabs(value) > limit) {
        throw LevelDataError(where + ": " + what + " " + numberToText(value) + " is outside -" +
                             numberToText(limit) + ".." + numberToText(limit));
    }
}

// Zero is refused and the limit itself is accepted, so an object may be very thin but must have
// some extent.
void checkSize(double value, double limit, const std::string& where, const char* what) {
    if (!std::isfinite(value) || value <= 0 || value > limit) {
        throw LevelDataError(where + ": " + what + " " + numberToText(value) + " is not in (0, " +
                             numberToText(limit) + "]");
    }
}

// Unlike an object's size, an extent of zero is accepted. One limit serves tile and pixel extents
// alike.
void checkBounds(double value, const char* what) {
    if (!std::isfinite(value) || value < 0 || value > LevelDataLimits::MAX_BOUNDS) {
        throw LevelDataError(std::string("meta: ") + what + " " + numberToText(value) + " is not in [0, " +
                             numberToText(LevelDataLimits::MAX_BOUNDS) + "]");
    }
}

// A null node yields the struct's defaults, 400 by 400. Once the element exists, only ref and base
// can fall back to their defaults; both bounds are asked for as required numbers.
Z2dMeta readMeta(const pugi::xml_node& meta) {
    Z2dMeta result;
    if (!meta) return result;
    // Tests that the attribute exists, not that it has text: ref="" replaces the default with an
    // empty name.
    if (const pugi::xml_attribute ref = meta.attribute("ref")) result.ref = ref.value();
    if (const pugi::xml_attribute base = meta.attribute("base")) result.base = base.value();
    result.boundsW = requiredNumber(meta, "boundsW", "meta");
    result.boundsH = requiredNumber(meta, "boundsH", "meta");
    return result;
}

// Copies values without range checks, which validate() makes later. A missing ref becomes an empty
// string, as a null pugixml attribute has an empty value.
Z2dObject readObject(const pugi::xml_node& element, std::size_t index) {
    Z2dObject object;
    object.ref = element.attribute("ref").value();
    const std::string where = objectLabel(index, object.ref);
    object.x = requiredNumber(element, "x", where);
    object.y = requiredNumber(element, "y", where);
    object.width = requiredNumber(element, "width", where);
    object.height = requiredNumber(element, "height", where);
    // Several properties elements are accepted; their entries are joined in document order, and
    // the limit counts them together. Repeated names are all kept.
    for (const pugi::xml_node& properties : element.children("properties")) {
        for (const pugi::xml_node& property : properties.children("property")) {
            // Tested before the append, so the list never grows past the limit while an oversized
            // document is being read.
            if (object.properties.size() == LevelDataLimits::MAX_PROPERTIES) {
                throw LevelDataError(where + " has more than " +
                                     std::to_string(LevelDataLimits::MAX_PROPERTIES) + " properties");
            }
            object.properties.push_back(
                {property.attribute("name").value(), property.attribute("value").value()});
        }
    }
    return object;
}

} // namespace

// The nodes are only handles into the tree that document owns, so it must outlive the reading; the
// strings are copied into the result.
Z2dDocument Z2dDocument::parse(std::string_view xml) {
    const auto document = parseLevelXml(xml, "level document");
    const pugi::xml_node root = document->document_element();
    // The string_view makes this compare text; two plain char pointers would compare addresses.
    if (std::string_view(root.name()) != "data") {
        throw LevelDataError("level document: the root element is " + quotedForMessage(root.name()) +
                             ", not \"data\"");
    }
    Z2dDocument result;
    // Takes the first meta child only. Objects are likewise sought only directly below the root.
    result.meta = readMeta(root.child("meta"));
    for (const pugi::xml_node& element : root.children("object")) {
        if (result.objects.size() == LevelDataLimits::MAX_OBJECTS) {
            throw LevelDataError("level document has more than " +
                                 std::to_string(LevelDataLimits::MAX_OBJECTS) + " objects");
        }
        result.objects.push_back(readObject(element, result.objects.size()));
    }
    result.validate();
    return result;
}

// Stops at the first fault. The two count checks matter for documents built in code, since parse()
// has already stopped at those limits.
void Z2dDocument::validate() const {
    checkBounds(meta.boundsW, "boundsW");
    checkBounds(meta.boundsH, "boundsH");
    if (objects.size() > LevelDataLimits::MAX_OBJECTS) {
        throw LevelDataError("level document has more than " + std::to_string(LevelDataLimits::MAX_OBJECTS) +
                             " objects");
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Z2dObject& object = objects[i];
        const std::string where = objectLabel(i, object.ref);
        checkRange(object.x, LevelDataLimits::MAX_COORDINATE_TILES, where, "x");
        checkRange(object.y, LevelDataLimits::MAX_COORDINATE_TILES, where, "y");
        checkSize(object.width, LevelDataLimits::MAX_OBJECT_TILES, where, "width");
        checkSize(object.height, LevelDataLimits::MAX_OBJECT_TILES, where, "height");
        if (object.properties.size() > LevelDataLimits::MAX_PROPERTIES) {
            throw LevelDataError(where + " has more than " + std::to_string(LevelDataLimits::MAX_PROPERTIES) +
                                 " properties");
        }
        for (const Z2dProperty& property : object.properties) {
            if (property.name.empty()) throw LevelDataError(where + " has a property without a name");
        }
    }
}

// Writes the document as it stands, without calling validate(). Pugixml escapes characters such as
// & and quotes when saving, so text is handed over unescaped.
std::string Z2dDocument::toXml() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("data");
    pugi::xml_node metaElement = root.append_child("meta");
    // Written even when empty: if left out, an empty ref would read back as the default
    // "TestLevel".
    metaElement.append_attribute("ref") = meta.ref.c_str();
    metaElement.append_attribute("base") = meta.base.c_str();
    metaElement.append_attribute("boundsW") = numberToText(meta.boundsW).c_str();
    metaElement.append_attribute("boundsH") = numberToText(meta.boundsH).c_str();
    for (const Z2dObject& object : objects) {
        pugi::xml_node element = root.append_child("object");
        element.append_attribute("ref") = object.ref.c_str();
        element.append_attribute("x") = numberToText(object.x).c_str();
        element.append_attribute("y") = numberToText(object.y).c_str();
        element.append_attribute("width") = numberToText(object.width).c_str();
        element.append_attribute("height") = numberToText(object.height).c_str();
        // An object without properties gets no empty child element; it reads back the same.
        if (object.properties.empty()) continue;
        pugi::xml_node properties = element.append_child("properties");
        for (const Z2dProperty& property : object.properties) {
            pugi::xml_node entry = properties.append_child("property");
            entry.append_attribute("name") = property.name.c_str();
            entry.append_attribute("value") = property.value.c_str();
        }
    }
    std::ostringstream text;
    document.save(text, "  ", pugi::format_indent | pugi::format_no_declaration);
    return text.str();
}

} // namespace zarn
