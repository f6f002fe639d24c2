#pragma once

#include <string>

namespace puffet {

// The build's identity, shown by the debug output.
class Version {
public:
    static constexpr int Major = 0;
    static constexpr int Minor = 2;
    static constexpr int Build = 383;
    static constexpr int Revision = 0;
    static constexpr const char* Author = "the Quendle team";

    // Major, Minor and Build joined by ".": "0.2.383".
    static std::string text();
};

} // namespace puffet
