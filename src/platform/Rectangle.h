#pragma once

namespace platform {

// Axis-aligned rectangle in pixels. A rectangle with width or height <= 0 is empty.
struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Left and top edges are inside, right and bottom edges are not.
    bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    bool intersects(const Rectangle& other) const;
    // The overlap, or an all-zero rectangle when there is none.
    Rectangle intersection(const Rectangle& other) const;
    // The smallest rectangle holding both; an empty operand is ignored.
    Rectangle unite(const Rectangle& other) const;

    bool operator==(const Rectangle&) const = default;
};

} // namespace platform
