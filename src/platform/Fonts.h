#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// Fonts by family name, as text fields ask for them. A family that was never registered falls back
// to the first one registered, so text still shows.
class Fonts {
public:
    // False when the file is not a font that can be opened.
    static bool registerFont(const std::string& family, const std::string& path);
    static bool has(const std::string& family);
    // The font at a pixel size, opened once and kept; nullptr when no font is registered.
    static TTF_Font* open(const std::string& family, int size);
};

} // namespace platform
