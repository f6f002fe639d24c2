#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace zarn {

// Parses level XML (maps, level documents) from outside the program: size-capped, and without any
// DTD processing: a document carrying a DOCTYPE is refused rather than given a chance to declare
// entities. Throws LevelDataError naming `what` ("level map", "level document") on any failure.
std::unique_ptr<pugi::xml_document> parseLevelXml(std::string_view text, std::string_view what);

// Text from a level file, quoted for an error message and cut short when long.
std::string quotedForMessage(std::string_view text);

// An attribute as a number: throws LevelDataError with `where` in the message when it is missing or
// not a finite number.
double requiredNumber(const pugi::xml_node& node, const char* attribute, std::string_view where);

} // namespace zarn
