/*
 * Loads level XML and reads numbers from its attributes, turning each problem it detects into a
 * LevelDataError that names the place. parseLevelXml() checks size, then form, then the DOCTYPE,
 * and hands over the document that owns the nodes. requiredNumber() leaves conversion to
 * textToNumber() and quotes bad text through quotedForMessage(), which keeps messages short.
 */
#include "zarn2D/LevelXml.h"

#include "zarn2D/LevelDataError.h"
#include "zarn2D/LevelDataLimits.h"
#include "zarn2D/NumberText.h"

#include <string>

namespace zarn {

std::unique_ptr<pugi::xml_document> parseLevelXml(std::string_view text, std::string_view what) {
    const std::string name(what);
    // Checked before parsing, so an oversized text costs no parser memory.
    if (text.size() > LevelDataLimits::MAX_DOCUMENT_BYTES) {
        throw LevelDataError(name + " is too large (" + std::to_string(text.size()) + " bytes)");
    }
    // Nodes and attributes are handles into this document, so the caller must keep it alive while
    // using them.
    auto document = std::make_unique<pugi::xml_document>();
    // parse_doctype keeps the declaration as a node (pugixml never expands DTD entities), so it can be
    // found and refused below instead of being skipped silently.
    const pugi::xml_parse_result result =
        document->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype);
    if (!result) {
        throw LevelDataError(name + " is not well-formed XML: " + result.description() + " at byte " +
                             std::to_string(result.offset));
    }
    // A DOCTYPE stands beside the root element, never inside it, so the top level is enough.
    for (const pugi::xml_node& node : document->children()) {
        if (node.type() == pugi::node_doctype) {
            throw LevelDataError(name + " has a DOCTYPE declaration; level data may not declare entities");
        }
    }
    return document;
}

std::string quotedForMessage(std::string_view text) {
    constexpr std::size_t SHOWN = 40;
    std::string quoted;
    quoted.reserve(SHOWN + 5);
    quoted += '"';
    quoted.append(text.substr(0, SHOWN));
    if (text.size() > SHOWN) quoted += "...";
    quoted += '"';
    return quoted;
}

double requiredNumber(const pugi::xml_node& node, const char* attribute, std::string_view where) {
    const pugi::xml_attribute found = node.attribute(attribute);
    // An attribute that is present but empty passes here and fails below as not a number.
    if (!found) throw LevelDataError(std::string(where) + " has no " + attribute);
    const std::optional<double> value = textToNumber(found.value());
    if (!value) {
        throw LevelDataError(std::string(where) + ": " + attribute + " " + quotedForMessage(found.value()) +
                             " is not a finite number");
    }
    return *value;
}

} // namespace zarn
