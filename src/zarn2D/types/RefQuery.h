#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace zarn {

// A tag filter: none (everything passes), one tag, or a list. A tag starting with "-" excludes bodies
// bearing the rest of it. A body passes when it bears a positive tag and no negative one, so a list of
// negative tags alone, or an empty list, lets nothing pass.
struct RefQuery {
    std::optional<std::vector<std::string>> tags;

    RefQuery() = default;
    RefQuery(const char* tag) : tags(std::vector<std::string>{tag}) {}
    RefQuery(std::string tag) : tags(std::vector<std::string>{std::move(tag)}) {}
    RefQuery(std::initializer_list<std::string> list) : tags(std::vector<std::string>(list)) {}
    RefQuery(std::vector<std::string> list) : tags(std::move(list)) {}
};

} // namespace zarn
