#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quendle_server {

// The variables of an application/x-www-form-urlencoded body: pairs joined by '&', name and value
// split at the first '=', '+' for a space and %XX for any byte. nullopt for a broken %-escape.
// (The server reads bodies itself: the HTTP library's own form reading stops at 8 KB, less than a map.)
std::optional<std::multimap<std::string, std::string>> decodeForm(std::string_view body);

} // namespace quendle_server
