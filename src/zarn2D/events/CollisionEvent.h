#pragma once

#include <string_view>

namespace zarn {

// Contact events and their side codes. A "collision" carries the side of its receiver that was hit,
// always one of "L", "R", "T", "B"; the corner codes are never sent.
struct CollisionEvent {
    static constexpr std::string_view COLLISION = "collision";
    static constexpr std::string_view FIELD_COLLISION = "fieldCollision";
    static constexpr std::string_view FIELD = "field";

    static constexpr std::string_view TOP_LEFT = "TL";
    static constexpr std::string_view TOP = "T";
    static constexpr std::string_view TOP_RIGHT = "TR";
    static constexpr std::string_view LEFT = "L";
    static constexpr std::string_view RIGHT = "R";
    static constexpr std::string_view BOTTOM_LEFT = "BL";
    static constexpr std::string_view BOTTOM = "B";
    static constexpr std::string_view BOTTOM_RIGHT = "BR";
};

} // namespace zarn
