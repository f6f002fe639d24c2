/*
 * Reads hex colours, blends them into tints and hands them to cairo; a derived colour is a new
 * value, so calls can be chained.
 */
#pragma once

#include <cairo.h>
#include <stdexcept>
#include <string>

namespace common {

// A straight (not premultiplied) colour with every channel from 0 to 1, as the art tools draw with.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    // "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument otherwise.
    static Colour parse(const std::string& text) {
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            throw std::invalid_argument("not a colour: " + text);
        // In "#ff8000" the green pair "80" becomes 128 / 255, about 0.502. A pair such as "4g"
        // stops after one character and is refused by the check of `used`.
        const auto channel = [&](size_t at) {
            size_t used = 0;
            const int value = std::stoi(text.substr(at, 2), &used, 16);
            if (used != 2) throw std::invalid_argument("not a colour: " + text);
            return value / 255.0;
        };
        return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0};
    }

    // t is not clamped: 0 gives this colour, 1 the other.
    Colour mixed(const Colour& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
    // The target carries this colour's own alpha, so mixing leaves the alpha as it was.
    Colour lighter(double t) const { return mixed({1, 1, 1, a}, t); }
    Colour darker(double t) const { return mixed({0, 0, 0, a}, t); }
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }

    void use(cairo_t* cr) const { cairo_set_source_rgba(cr, r, g, b, a); }
    void addStop(cairo_pattern_t* pattern, double offset) const {
        cairo_pattern_add_color_stop_rgba(pattern, offset, r, g, b, a);
    }
};

} // namespace common
