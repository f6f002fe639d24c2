#pragma once

#include <cstdint>

namespace platform {

// Per-channel colour change: channel' = clamp(channel * multiplier + offset, 0, 255).
// Offsets are in 0..255 units; colours are 0xAARRGGBB.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // Becomes the transform that applies `inner` first, then the old value of this
    // (a parent's transform concatenates its child's).
    ColorTransform& concat(const ColorTransform& inner);
    uint32_t apply(uint32_t argb) const;
    bool isIdentity() const { return *this == ColorTransform{}; }
    // Moves colours towards `rgb` (0xRRGGBB) by `amount` (0 = unchanged, 1 = solid rgb); alpha stays.
    static ColorTransform tint(uint32_t rgb, double amount);

    bool operator==(const ColorTransform&) const = default;
};

} // namespace platform
