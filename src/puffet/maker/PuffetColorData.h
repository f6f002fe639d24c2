#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace puffet::maker {

// The editor's colour of each level type, filled by the palette's item records; objects rebuilt
// from a level document take their colour from here.
class PuffetColorData {
public:
    static inline std::map<std::string, uint32_t> colors;

    // The registered colour, 0 when none.
    static uint32_t getColor(const std::string& typeName);
    // Makes the menu kit's buttons register their records' colours here.
    static void install();
};

} // namespace puffet::maker
