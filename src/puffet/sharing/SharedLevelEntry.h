#pragma once

#include <string>

namespace puffet::sharing {

// One row of a list reply.
struct SharedLevelEntry {
    std::string levelName;
    std::string creatorDisplayName; // the author
    std::string guid;               // what the level request sends back

    bool operator==(const SharedLevelEntry&) const = default;
};

} // namespace puffet::sharing
