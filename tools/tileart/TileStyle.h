#pragma once

#include "Colour.h"
#include "Recipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tileart {

constexpr int TILE = 32;                  // pixels per tile side
constexpr double TAU = 6.283185307179586; // a full turn in radians, for cairo_arc

// What a recipe section says about how to draw, with the colours looked up in the palette. The role
// colours default from `base`, so a recipe names only what differs.
struct TileStyle {
    std::string name;
    int columns = 7, rows = 7;      // tiles
    std::string layout;             // blob, blob7, scatter, swatch or markers
    std::string shape;              // solid or pipe: how a shape tile uses its neighbour code
    std::string fill;               // the material inside a shape
    std::string edge;               // how a shape's open sides are finished
    std::vector<std::string> items; // what the tiles of a scatter layout show, in turn
    std::vector<Colour> colours;    // the swatch and marker colours
    Colour base, dark, light, rim, top, outline, accent, accent2;
    double band = 4;  // rim width in pixels inside the outline
    double round = 7; // radius of outer corners
    uint64_t seed = 1;
    Section section; // every value, for the numbers that only one painter reads

    static TileStyle from(const Section& section, const Recipe& recipe);
    double number(const std::string& key, double fallback) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    Colour colour(const std::string& key, const Colour& fallback) const;
    // The colours listed under a key, each a palette name or #rrggbb[aa].
    std::vector<Colour> colourList(const std::string& key) const;

private:
    const Recipe* _recipe = nullptr;
};

// A colour named in the palette, or written out as #rrggbb[aa].
Colour resolveColour(const Recipe& recipe, const std::string& value);
// Whitespace-separated words.
std::vector<std::string> words(const std::string& text);

} // namespace tileart
