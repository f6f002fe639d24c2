/*
 * Reads colours written as #rrggbb or #rrggbbaa into channels from 0 to 1, and blends two colours
 * channel by channel, alpha included.
 */
#include "Colour.h"

#include <stdexcept>

namespace tileart {

Colour Colour::parse(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) throw std::invalid_argument("not a colour: " + text);
    if (text[0] != '#') throw std::invalid_argument("not a colour: " + text);
    auto component = [&](size_t at) {
        size_t used = 0;
        int value = std::stoi(text.substr(at, 2), &used, 16);
        // stoi stops quietly at the first bad digit, so "1g" would pass as 1 without this check.
        if (used != 2) throw std::invalid_argument("not a colour: " + text);
        return value / 255.0;
    };
    Colour c{component(1), component(3), component(5), 1};
    if (text.size() == 9) c.a = component(7);
    return c;
}

Colour Colour::mixed(const Colour& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

} // namespace tileart
