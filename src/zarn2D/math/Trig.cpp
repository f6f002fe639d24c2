/*
 * Computes angles, sector names and vector results from plain coordinates. Sector lookups wrap the
 * angle, add half a sector and divide, so each name covers a span centred on its direction. Both
 * collision calls pick a direction and hand it to one shared exchange, which alters the velocities
 * along it and keeps the parts across it. Apart from normaliseVector and getVectorReflection,
 * which write into an argument, results are new values.
 */
#include "zarn2D/math/Trig.h"

#include <cmath>
#include <numbers>

namespace zarn {

using platform::Point;

double Trig::angleTo(const Point& a, const Point& b, std::string_view unit) {
    const double radians = std::atan2(b.y - a.y, b.x - a.x);
    return unit == "d" ? radiansToDegrees(radians) : radians;
}

double Trig::trueDegrees(double d) {
    // Adding 360 to minus infinity changes nothing, so the loop below would not end. The sector
    // lookups turn the returned non-finite value into UNKNOWN or 0.
    if (!std::isfinite(d)) return d;
    while (d < 0)
        d += 360;
    return std::fmod(d, 360);
}

std::string_view Trig::degreesTo4dir(double d) {
    // RIGHT stands at both ends because its sector straddles 0: 10 degrees gives floor(55 / 90) =
    // 0, and 350 gives floor(395 / 90) = 4.
    static constexpr std::string_view names[] = {RIGHT, TOP, LEFT, BOTTOM, RIGHT};
    const double sector = std::floor((trueDegrees(d) + 45) / 90);
    if (!(sector >= 0 && sector <= 4)) return UNKNOWN;
    return names[static_cast<int>(sector)];
}

std::string_view Trig::degreesTo8dir(double d) {
    static constexpr std::string_view names[] = {RIGHT,       TOP_RIGHT, TOP,          TOP_LEFT, LEFT,
                                                 BOTTOM_LEFT, BOTTOM,    BOTTOM_RIGHT, RIGHT};
    const double sector = std::floor((trueDegrees(d) + 22.5) / 45);
    if (!(sector >= 0 && sector <= 8)) return UNKNOWN;
    return names[static_cast<int>(sector)];
}

// Uses the sectors of degreesTo4dir but reads them in screen terms: 90 degrees gives sector 1 and
// code 40, where degreesTo4dir answers TOP.
int Trig::degreesToKeys(double d) {
    static constexpr int keys[] = {39, 40, 37, 38, 39};
    const double sector = std::floor((trueDegrees(d) + 45) / 90);
    if (!(sector >= 0 && sector <= 4)) return 0;
    return keys[static_cast<int>(sector)];
}

double Trig::degreesToRadians(double d) {
    return d * std::numbers::pi / 180;
}
double Trig::radiansToDegrees(double r) {
    return r * 180 / std::numbers::pi;
}

// Each velocity is split into u along the direction and w across it; only u changes, then both are
// rotated back. With equal masses the u parts swap: 3 and -1 become -1 and 3. The masses must not
// sum to 0.
VelocityPair Trig::exchangeAlong(double c, double s, const Point& v1, const Point& v2, double m1, double m2) {
    const double u1 = v1.x * c + v1.y * s, w1 = -v1.x * s + v1.y * c;
    const double u2 = v2.x * c + v2.y * s, w2 = -v2.x * s + v2.y * c;
    const double n1 = ((m1 - m2) * u1 + 2 * m2 * u2) / (m1 + m2);
    const double n2 = (2 * m1 * u1 + (m2 - m1) * u2) / (m1 + m2);
    return {{n1 * c - w1 * s, n1 * s + w1 * c}, {n2 * c - w2 * s, n2 * s + w2 * c}};
}

VelocityPair Trig::ballCollision(const Point& c1, const Point& v1, const Point& c2, const Point& v2,
                                 double m1, double m2) {
    const double phi = std::atan2(c1.y - c2.y, c1.x - c2.x);
    return exchangeAlong(std::cos(phi), std::sin(phi), v1, v2, m1, m2);
}

VelocityPair Trig::boxCollision(const Point& c1, const Point& v1, const Point& c2, const Point& v2, double m1,
                                double m2) {
    const double degrees = trueDegrees(radiansToDegrees(std::atan2(c1.y - c2.y, c1.x - c2.x)));
    // Exact axis directions, so an exchange along x leaves y untouched to the last bit.
    static constexpr double axisCos[] = {1, 0, -1, 0}, axisSin[] = {0, 1, 0, -1};
    // From 315 degrees up the floor gives 4, and the remainder brings it back to the first axis.
    const int quarter = static_cast<int>(std::floor((degrees + 45) / 90)) % 4;
    return exchangeAlong(axisCos[quarter], axisSin[quarter], v1, v2, m1, m2);
}

// The vector must have a non-zero length, as 0 / 0 would leave NaN in both coordinates.
Point& Trig::normaliseVector(Point& v) {
    const double length = getVectorLength(v);
    v.x /= length;
    v.y /= length;
    return v;
}

double Trig::getVectorLength(const Point& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

double Trig::dotProduct(const Point& v, const Point& w) {
    return v.x * w.x + v.y * w.y;
}

Point Trig::reflectVector(const Point& v, const Point& n) {
    const double d = dotProduct(v, n);
    return {v.x - 2 * d * n.x, v.y - 2 * d * n.y};
}

Point Trig::getVectorReflection(const Point& v, Point& n) {
    return reflectVector(v, normaliseVector(n));
}

// Mirrors the point v through the point m, not about a normal: (1, 1) through (3, 2) gives (5, 3).
Point Trig::reflect(const Point& v, const Point& m) {
    return {2 * m.x - v.x, 2 * m.y - v.y};
}

Point Trig::degreesToXY(double d, double length) {
    const double r = degreesToRadians(d);
    return {std::cos(r) * length, std::sin(r) * length};
}

Point Trig::getVector(double length, double d) {
    const double r = degreesToRadians(d);
    return {length * std::sin(r), -length * std::cos(r)};
}

std::vector<Point> Trig::pointsOnLine(const Point& p1, const Point& p2, int n) {
    std::vector<Point> points;
    // Dividing by n rather than n - 1 leaves p1 out: from x = 0 toward x = 8 with n = 4 the points
    // are 0, 2, 4 and 6.
    for (int k = 0; k < n; ++k)
        points.push_back({p2.x + (p1.x - p2.x) * k / n, p2.y + (p1.y - p2.y) * k / n});
    return points;
}

} // namespace zarn
