#pragma once

#include <string>

namespace platform {

// Lower-cases A to Z only, whatever the locale: the bytes of other UTF-8 characters stay as they are,
// so keys and names compare the same on every machine.
inline std::string asciiLowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

} // namespace platform
