/*
 * Orders two ends once, then answers clamping, membership and proportion queries on the interval
 * between them. Comparisons with NaN are false, and the tests are arranged around that, so cap
 * hands a value back unchanged when the range is unset.
 */
#include "zarn2D/math/Range.h"

#include "zarn2D/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarn {

Range::Range(double a, double b) {
    // Checked first because std::min and std::max could keep one good end beside a NaN one.
    if (std::isnan(a) || std::isnan(b)) {
        lowerLimit = upperLimit = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    lowerLimit = std::min(a, b);
    upperLimit = std::max(a, b);
}

std::string Range::toString() const {
    return numberToText(value());
}

double Range::cap(double v) const {
    if (v < lowerLimit) return lowerLimit;
    if (v > upperLimit) return upperLimit;
    return v;
}

bool Range::inRange(double v) const {
    // The negated form also accepts a NaN v, which a plain "at least lower and at most upper" test
    // would reject.
    return !(v < lowerLimit || v > upperLimit);
}

double Range::perc(double v) const {
    return (cap(v) - lowerLimit) / value();
}

std::string_view Range::eval(double v) const {
    // The ends are compared first, so a zero-width range reports LOWER for its single value. NaN
    // fails every comparison and reaches the last return.
    if (v == lowerLimit) return LOWER;
    if (v == upperLimit) return UPPER;
    if (v < lowerLimit) return BELOW;
    if (v > upperLimit) return ABOVE;
    if (v > lowerLimit && v < upperLimit) return IN_RANGE;
    return NOT_IN_RANGE;
}

bool Range::match(const Range& other) const {
    return lowerLimit == other.lowerLimit && upperLimit == other.upperLimit;
}

double Range::push(double v) const {
    // The exact middle goes up: in 0 to 10, 4.9 gives 0 and 5 gives 10.
    return v < lowerLimit + value() / 2 ? lowerLimit : upperLimit;
}

double Range::fromPerc(double f) const {
    return lowerLimit + std::clamp(f, 0.0, 1.0) * value();
}

double Range::overlap(const Range& r1, const Range& r2) {
    if (r1.lowerLimit < r2.lowerLimit && r1.upperLimit > r2.upperLimit) return r2.value();
    if (r2.lowerLimit < r1.lowerLimit && r2.upperLimit > r1.upperLimit) return r1.value();
    if (r1.lowerLimit > r2.lowerLimit && r1.lowerLimit < r2.upperLimit) return r2.upperLimit - r1.lowerLimit;
    if (r2.lowerLimit > r1.lowerLimit && r2.lowerLimit < r1.upperLimit) return r1.upperLimit - r2.lowerLimit;
    return 0;
}

} // namespace zarn
