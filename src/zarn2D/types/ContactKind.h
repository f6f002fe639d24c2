#pragma once

namespace zarn {

// How a contact is classified. The axis kinds name the side of the static body that was touched:
// X_LEFT its left side, Y_UP its top. SLOPE_* are a true ball on a box corner; SLOPE_SURFACE is a ball
// on a slope body, answered by the slope's surface direction.
enum class ContactKind {
    X_LEFT,
    X_RIGHT,
    Y_UP,
    Y_DOWN,
    BOX,
    BALL,
    ERROR,
    SLOPE_TL,
    SLOPE_TR,
    SLOPE_BL,
    SLOPE_BR,
    SLOPE_SURFACE,
};

} // namespace zarn
