#pragma once

#include <cmath>

namespace zarn {

// Nearest whole number, halves upward: 2.5 gives 3 and -2.5 gives -2 (std::round would give -3).
inline double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

} // namespace zarn
