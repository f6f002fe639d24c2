#pragma once

#include "zarn2D/math/Trig.h"

#include <string_view>

namespace zarn {

// Contact events and their side codes. A "collision" carries the side of its receiver that was hit,
// always one of "L", "R", "T", "B"; the corner codes are never sent. The codes are Trig's direction
// names, kept in one place.
struct CollisionEvent {
    static constexpr std::string_view COLLISION = "collision";
    static constexpr std::string_view FIELD_COLLISION = "fieldCollision";
    static constexpr std::string_view FIELD = "field";

    static constexpr std::string_view TOP_LEFT = Trig::TOP_LEFT;
    static constexpr std::string_view TOP = Trig::TOP;
    static constexpr std::string_view TOP_RIGHT = Trig::TOP_RIGHT;
    static constexpr std::string_view LEFT = Trig::LEFT;
    static constexpr std::string_view RIGHT = Trig::RIGHT;
    static constexpr std::string_view BOTTOM_LEFT = Trig::BOTTOM_LEFT;
    static constexpr std::string_view BOTTOM = Trig::BOTTOM;
    static constexpr std::string_view BOTTOM_RIGHT = Trig::BOTTOM_RIGHT;
};

} // namespace zarn
