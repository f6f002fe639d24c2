#pragma once

#include "platform/Point.h"

#include <string_view>
#include <vector>

namespace zarn {

// The two velocities after an elastic exchange.
struct VelocityPair {
    platform::Point p1;
    platform::Point p2;
};

// Angles, direction names and vector operations. Angles are in screen terms (y grows down), but the
// direction names count them as on a plane whose y grows up: 90 degrees is "T".
class Trig {
public:
    static constexpr std::string_view TOP_LEFT = "TL";
    static constexpr std::string_view TOP = "T";
    static constexpr std::string_view TOP_RIGHT = "TR";
    static constexpr std::string_view LEFT = "L";
    static constexpr std::string_view RIGHT = "R";
    static constexpr std::string_view BOTTOM_LEFT = "BL";
    static constexpr std::string_view BOTTOM = "B";
    static constexpr std::string_view BOTTOM_RIGHT = "BR";
    static constexpr std::string_view UNKNOWN = "UNKNOWN";

    // Degrees when unit is "d", radians otherwise.
    static double angleTo(const platform::Point& a, const platform::Point& b, std::string_view unit = "d");
    static double trueDegrees(double d);
    static std::string_view degreesTo4dir(double d);
    static std::string_view degreesTo8dir(double d);
    // Key codes of right, down, left and up for the four sectors; 0 for no number.
    static int degreesToKeys(double d);
    static double degreesToRadians(double d);
    static double radiansToDegrees(double r);

    static VelocityPair ballCollision(const platform::Point& c1, const platform::Point& v1,
                                      const platform::Point& c2, const platform::Point& v2, double m1 = 1,
                                      double m2 = 1);
    // As ballCollision, with the line of centres snapped to the nearest axis.
    static VelocityPair boxCollision(const platform::Point& c1, const platform::Point& v1,
                                     const platform::Point& c2, const platform::Point& v2, double m1 = 1,
                                     double m2 = 1);

    static platform::Point& normaliseVector(platform::Point& v);
    static double getVectorLength(const platform::Point& v);
    static double dotProduct(const platform::Point& v, const platform::Point& w);
    // v - 2 (v . n) n, for a unit n.
    static platform::Point reflectVector(const platform::Point& v, const platform::Point& n);
    // Normalises n in place, then reflects v about it.
    static platform::Point getVectorReflection(const platform::Point& v, platform::Point& n);
    static platform::Point reflect(const platform::Point& v, const platform::Point& m);
    static platform::Point degreesToXY(double d, double length = 1);
    // 0 degrees points up.
    static platform::Point getVector(double length, double d);
    // n points from p2 toward p1, p1 itself excluded.
    static std::vector<platform::Point> pointsOnLine(const platform::Point& p1, const platform::Point& p2,
                                                     int n = 10);

private:
    // The exchange along the unit direction (c, s) = (cos phi, sin phi).
    static VelocityPair exchangeAlong(double c, double s, const platform::Point& v1,
                                      const platform::Point& v2, double m1, double m2);
};

} // namespace zarn
