#pragma once

#include <cairo.h>
#include <string>

namespace tileart {

// A straight (not premultiplied) colour with components from 0 to 1.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    // "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument otherwise.
    static Colour parse(const std::string& text);

    Colour mixed(const Colour& other, double t) const;
    Colour lighter(double t) const { return mixed({1, 1, 1, a}, t); }
    Colour darker(double t) const { return mixed({0, 0, 0, a}, t); }
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }

    void use(cairo_t* cr) const { cairo_set_source_rgba(cr, r, g, b, a); }
    void addStop(cairo_pattern_t* pattern, double offset) const {
        cairo_pattern_add_color_stop_rgba(pattern, offset, r, g, b, a);
    }
};

} // namespace tileart
