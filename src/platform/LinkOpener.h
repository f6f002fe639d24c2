#pragma once

#include <string>
#include <vector>

namespace platform {

// Opens a link outside the game, in the browser or app the system picks for it (a new window on the
// desktop). The game neither waits nor learns what became of it.
class LinkOpener {
public:
    // False when the system cannot open the link; callers ignore that.
    static bool open(const std::string& url);

    // The text percent-encoded as one component of a URL: its UTF-8 bytes, every one but the letters,
    // the digits and "-._~" as %XX.
    static std::string encodeComponent(const std::string& text);

    // Tests: links are appended to `opened` instead of reaching the system; nullptr opens them again.
    static void recordInstead(std::vector<std::string>* opened);
};

} // namespace platform
