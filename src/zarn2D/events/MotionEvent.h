#pragma once

#include <string_view>

namespace zarn {

// Events the velocity setters send to their body; the direction names the axis.
struct MotionEvent {
    static constexpr std::string_view START = "start";
    static constexpr std::string_view MAX = "max";
    static constexpr std::string_view ZERO = "zero";
    static constexpr std::string_view X = "x";
    static constexpr std::string_view Y = "y";
};

} // namespace zarn
