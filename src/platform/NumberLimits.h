#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

// Clamps v into [low, high]; NaN gives low. Every number from callers passes through this before it
// becomes an integer, so nonsense input (NaN, infinities, huge values) can never overflow a conversion.
inline double clampNumber(double v, double low, double high) {
    return std::isnan(v) ? low : std::clamp(v, low, high);
}

} // namespace platform
