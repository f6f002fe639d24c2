#pragma once

#include <string>

namespace puffet::sharing {

// A level reply: one published level with its fastest completion.
struct SharedLevelRecord {
    std::string levelName;
    std::string creatorDisplayName;
    std::string guid;
    std::string levelData;   // Tiled map text, as published
    std::string fastestName; // empty while nobody has completed it
    std::string fastestTime; // shown as received

    // The browser's fastest line, in its three columns.
    struct FastestLine {
        std::string rank, name, time;
        bool operator==(const FastestLine&) const = default;
    };
    FastestLine fastestLine() const {
        if (fastestName.empty() || fastestTime.empty()) return {"", "NOT COMPLETED", ""};
        return {"1", fastestName, fastestTime};
    }

    bool operator==(const SharedLevelRecord&) const = default;
};

} // namespace puffet::sharing
