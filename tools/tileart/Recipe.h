#pragma once

#include <map>
#include <string>
#include <vector>

namespace tileart {

// One "[kind name]" block of a recipe file with its "key = value" lines.
struct Section {
    std::string kind; // "tileset" or "background"
    std::string name;
    std::map<std::string, std::string> values;
};

// A recipe file: a world's palette (named colours) and its tilesets and backgrounds. A section may
// say "like = <earlier section>" to start from that section's values and change only some.
struct Recipe {
    std::map<std::string, std::string> palette;
    std::vector<Section> sections;

    // Reads a file; throws std::runtime_error naming the file and line of a fault.
    static Recipe read(const std::string& path);
};

} // namespace tileart
