#pragma once

namespace zarn {

// BALL: a circle whose diameter is the rectangle's width. SLOPE: a slope body.
enum class ShapeType { BOX, BALL, SLOPE };

} // namespace zarn
