/*
 * Overlap and union of rectangles in plain edge arithmetic, with an operand or result that has no
 * area treated as nothing.
 */
#include "platform/Rectangle.h"

#include <algorithm>

namespace platform {

bool Rectangle::intersects(const Rectangle& other) const {
    return !intersection(other).isEmpty();
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
    const double left = std::max(x, other.x), top = std::max(y, other.y);
    const double r = std::min(right(), other.right()), b = std::min(bottom(), other.bottom());
    // Touching edges give no overlap: x from 0 to 10 against 10 to 20 makes left and r both 10.
    if (r <= left || b <= top) return {};
    return {left, top, r - left, b - top};
}

Rectangle Rectangle::unite(const Rectangle& other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    const double left = std::min(x, other.x), top = std::min(y, other.y);
    return {left, top, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
}

} // namespace platform
