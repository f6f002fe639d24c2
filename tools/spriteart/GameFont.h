#pragma once

#include <cairo.h>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace spriteart {

// The game's font as vector outlines, so labels can be filled, outlined and shaded like any shape.
class GameFont {
public:
    // Throws when the file cannot be read as a TrueType font.
    explicit GameFont(const std::string& path);
    ~GameFont();
    GameFont(const GameFont&) = delete;
    GameFont& operator=(const GameFont&) = delete;

    struct Extent {
        double width = 0;   // advance of the whole text
        double ascent = 0;  // above the baseline
        double descent = 0; // below the baseline, positive
    };
    // ASCII text at `size` px from descender to ascender.
    Extent measure(const std::string& text, double size) const;
    // Adds the outlines of the text to the current path, the baseline starting at (x, y).
    void appendPath(cairo_t* cr, const std::string& text, double x, double y, double size) const;

private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo* info_;
};

} // namespace spriteart
