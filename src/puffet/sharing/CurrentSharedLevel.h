#pragma once

#include <string>

namespace puffet::sharing {

// The shared level the online browser received last: what it shows, previews and plays, and what the
// level start card, the stage's level record and the statistics client read while it is played.
// Empty until the first level reply of the run; from then on only the next level reply replaces it,
// all four fields together.
struct CurrentSharedLevel {
    static inline std::string currentLevelName;
    static inline std::string currentLevelAuthor;
    static inline std::string currentLevelGUID;
    static inline std::string currentLevelData; // Tiled map text, checked by the level loader

    // Whether a level reply has arrived in this run.
    static bool received() { return !currentLevelGUID.empty(); }
};

} // namespace puffet::sharing
