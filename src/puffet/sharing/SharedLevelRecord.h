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

    // The browsers' fastest line, in its three columns.
    struct FastestLine {
        std::string rank, name, time;
        bool operator==(const FastestLine&) const = default;

        // Rank 1 with that name and time, or "NOT COMPLETED" unless both are given.
        static FastestLine of(const std::string& name, const std::string& time) {
            if (name.empty() || time.empty()) return {"", "NOT COMPLETED", ""};
            return {"1", name, time};
        }
    };
    FastestLine fastestLine() const { return FastestLine::of(fastestName, fastestTime); }

    bool operator==(const SharedLevelRecord&) const = default;
};

} // namespace puffet::sharing
