#pragma once

#include <string>
#include <string_view>

namespace zarn {

// A closed interval: velocity caps, rest bands. Built from two ends in either order;
// a NaN end leaves both ends NaN ("unset"), and every test against an unset range passes.
class Range {
public:
    static constexpr std::string_view LOWER = "lower";
    static constexpr std::string_view UPPER = "upper";
    static constexpr std::string_view BELOW = "below";
    static constexpr std::string_view ABOVE = "above";
    static constexpr std::string_view IN_RANGE = "inRange";
    static constexpr std::string_view NOT_IN_RANGE = "notInRange";

    double lowerLimit;
    double upperLimit;

    Range(double a, double b);

    double value() const { return upperLimit - lowerLimit; }
    std::string toString() const;

    double cap(double v) const;
    bool inRange(double v) const;
    // Where v (capped) lies between the ends, from 0 to 1.
    double perc(double v) const;
    std::string_view eval(double v) const;
    bool match(const Range& other) const;
    double push(double v) const;
    double fromPerc(double f) const;

    static double overlap(const Range& r1, const Range& r2);
};

} // namespace zarn
