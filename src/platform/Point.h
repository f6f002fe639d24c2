#pragma once

namespace platform {

// A position or offset in pixels.
struct Point {
    double x = 0, y = 0;

    bool operator==(const Point&) const = default;
};

} // namespace platform
