/*
 * Holds the arithmetic of per-channel linear colour changes: building a tint, chaining two
 * transforms and applying one to a pixel. Chaining and tinting work on unrounded multipliers and
 * offsets; rounding and clamping happen only when a pixel is computed.
 */
#include "platform/ColorTransform.h"

#include "platform/NumberLimits.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
uint32_t channel(uint32_t argb, int shift, double multiplier, double offset) {
    const double v = double((argb >> shift) & 0xFF) * multiplier + offset;
    // Clamped before the shift so a channel cannot spill into its neighbour: 200 * 1.5 = 300
    // becomes 255.
    return uint32_t(std::lround(clampNumber(v, 0, 255))) << shift;
}
} // namespace

ColorTransform& ColorTransform::concat(const ColorTransform& inner) {
    // Offsets go first because they need the old multipliers: with multiplier 0.5, offset 10 and
    // inner offset 40, the result is 10 + 0.5 * 40 = 30.
    redOffset += redMultiplier * inner.redOffset;
    greenOffset += greenMultiplier * inner.greenOffset;
    blueOffset += blueMultiplier * inner.blueOffset;
    alphaOffset += alphaMultiplier * inner.alphaOffset;
    redMultiplier *= inner.redMultiplier;
    greenMultiplier *= inner.greenMultiplier;
    blueMultiplier *= inner.blueMultiplier;
    alphaMultiplier *= inner.alphaMultiplier;
    return *this;
}

uint32_t ColorTransform::apply(uint32_t argb) const {
    return channel(argb, 24, alphaMultiplier, alphaOffset) | channel(argb, 16, redMultiplier, redOffset) |
           channel(argb, 8, greenMultiplier, greenOffset) | channel(argb, 0, blueMultiplier, blueOffset);
}

ColorTransform ColorTransform::tint(uint32_t rgb, double amount) {
    // With amount 0.25, a channel of 100 tinted towards 200 becomes 75 + 50 = 125.
    const double keep = 1 - amount;
    ColorTransform t;
    t.redMultiplier = t.greenMultiplier = t.blueMultiplier = keep;
    t.redOffset = double((rgb >> 16) & 0xFF) * amount;
    t.greenOffset = double((rgb >> 8) & 0xFF) * amount;
    t.blueOffset = double(rgb & 0xFF) * amount;
    return t;
}

} // namespace platform
