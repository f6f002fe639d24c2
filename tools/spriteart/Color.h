#pragma once

#include <string>

namespace spriteart {

// A colour with straight alpha, every channel in 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    // "#rrggbb" or "#rrggbbaa"; throws on anything else.
    static Color parse(const std::string& text);

    Color mix(const Color& other, double t) const;
    Color lighter(double amount) const { return mix({1, 1, 1, a}, amount); }
    Color darker(double amount) const { return mix({0, 0, 0, a}, amount); }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

} // namespace spriteart
