/*
 * Parses "#rrggbb" or "#rrggbbaa" text into channels of 0..1, with alpha 1 when it is not given,
 * and blends two colours channel by channel, alpha included.
 */
#include "Color.h"

#include <stdexcept>

namespace spriteart {

Color Color::parse(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) throw std::runtime_error("bad colour \"" + text + "\"");
    if (text[0] != '#') throw std::runtime_error("colour must start with #: \"" + text + "\"");
    auto channel = [&](size_t at) {
        size_t used = 0;
        int value = std::stoi(text.substr(at, 2), &used, 16);
        // std::stoi stops quietly at the first non-hex character: "1g" gives used = 1 and is
        // rejected here.
        if (used != 2) throw std::runtime_error("bad colour \"" + text + "\"");
        return value / 255.0;
    };
    return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0};
}

Color Color::mix(const Color& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

} // namespace spriteart
