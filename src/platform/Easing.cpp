/*
 * Computes the easing curves in closed form, each a stateless function of t that the header's
 * templates turn round for the other variants.
 */
#include "platform/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ease {

namespace {
constexpr double BACK_OVERSHOOT = 1.70158; // about 10% past the end and back
} // namespace

double quadCurve(double t) {
    return t * t;
}
double cubicCurve(double t) {
    return t * t * t;
}
double quartCurve(double t) {
    return t * t * t * t;
}
double quintCurve(double t) {
    return t * t * t * t * t;
}
double sineCurve(double t) {
    return 1 - std::cos(t * std::numbers::pi / 2);
}
double expoCurve(double t) {
    // The power alone would start at 2^-10, about 0.001, so the start is pinned to 0.
    return t <= 0 ? 0 : std::pow(2, 10 * t - 10);
}
double circCurve(double t) {
    return 1 - std::sqrt(std::max(0.0, 1 - t * t));
}
double backCurve(double t) {
    return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT);
}

double elasticCurve(double t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * (2 * std::numbers::pi / 3));
}

double bounceCurve(double t) {
    // The classic bouncing ball is an "out" curve; its mirror is the "in" curve.
    double u = 1 - t;
    constexpr double n = 7.5625, d = 2.75;
    double out;
    if (u < 1 / d) {
        out = n * u * u;
    } else if (u < 2 / d) {
        // Each later arc is shifted to its own centre and raised: t = 0.5 gives u = 0.5, shifted
        // to about -0.045, so out is 0.765625 and the result 0.234375.
        u -= 1.5 / d;
        out = n * u * u + 0.75;
    } else if (u < 2.5 / d) {
        u -= 2.25 / d;
        out = n * u * u + 0.9375;
    } else {
        u -= 2.625 / d;
        out = n * u * u + 0.984375;
    }
    return 1 - out;
}

} // namespace platform::ease
