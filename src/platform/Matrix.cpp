/*
 * Composes and inverts affine transforms in place, returning the matrix for chaining. scale and
 * rotate go through concat; translate only adds to tx and ty, since a later shift leaves the
 * linear part alone.
 */
#include "platform/Matrix.h"

#include <cmath>

namespace platform {

Matrix& Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
    return *this;
}

Matrix& Matrix::scale(double sx, double sy) {
    return concat({sx, 0, 0, sy, 0, 0});
}

Matrix& Matrix::rotate(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    return concat({cs, sn, -sn, cs, 0, 0});
}

Matrix& Matrix::concat(const Matrix& then) {
    // The formulas below need the old values while the fields are being overwritten.
    const Matrix m = *this;
    a = then.a * m.a + then.c * m.b;
    b = then.b * m.a + then.d * m.b;
    c = then.a * m.c + then.c * m.d;
    d = then.b * m.c + then.d * m.d;
    tx = then.a * m.tx + then.c * m.ty + then.tx;
    ty = then.b * m.tx + then.d * m.ty + then.ty;
    return *this;
}

Matrix& Matrix::invert() {
    const double det = a * d - b * c;
    if (det == 0) {
        *this = {0, 0, 0, 0, 0, 0};
        return *this;
    }
    const Matrix m = *this;
    a = m.d / det;
    b = -m.b / det;
    c = -m.c / det;
    d = m.a / det;
    // Undoes the shift in inverted coordinates: scale 2 with tx 10 has det 4 and gives tx = -20 /
    // 4 = -5.
    tx = (m.c * m.ty - m.d * m.tx) / det;
    ty = (m.b * m.tx - m.a * m.ty) / det;
    return *this;
}

} // namespace platform
