#pragma once

#include <string_view>

namespace zarn {

// Whether a name taken from level data (a level's or a tileset's) may become part of a file name: not
// empty, and with no path separator, no "..", no NUL, so it can never leave its folder.
inline bool isPlainMemberName(std::string_view name) {
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

} // namespace zarn
