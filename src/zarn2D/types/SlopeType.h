#pragma once

namespace zarn {

// Which corner of its rectangle a slope's solid triangle fills: BOTTOM_RIGHT is solid in its lower
// right half, its surface rising from the bottom-left corner to the top-right one.
enum class SlopeType { TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, NONE };

} // namespace zarn
