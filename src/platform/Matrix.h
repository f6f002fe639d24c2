#pragma once

#include "platform/Point.h"

namespace platform {

// 2x3 affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// translate, scale, rotate and concat all apply their step after the current transform.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix identity() { return {}; }

    Matrix& translate(double dx, double dy);
    Matrix& scale(double sx, double sy);
    Matrix& rotate(double radians);
    // This transform first, then `then`.
    Matrix& concat(const Matrix& then);
    // Becomes the inverse; a singular matrix (no inverse) becomes all zeros.
    Matrix& invert();
    Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Without the translation: for directions and sizes.
    Point deltaTransformPoint(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

    bool operator==(const Matrix&) const = default;
};

} // namespace platform
