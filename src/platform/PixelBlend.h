#pragma once

#include <cstdint>

namespace platform {

// Source over an opaque pixel: the weights sum to 255 * 255, so each channel is the rounded
// (s * sa + d * (255 - sa)) / 255, which t + 1 + t / 256, over 256, gives exactly. No branches, so a
// row of them vectorises.
inline uint32_t sourceOverOpaque(uint32_t src, uint32_t dst) {
    const uint32_t sa = src >> 24, keep = 255 - sa;
    const auto channel = [&](int shift) {
        const uint32_t t = ((src >> shift) & 0xFF) * sa + ((dst >> shift) & 0xFF) * keep + 127;
        return ((t + 1 + (t >> 8)) >> 8) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Source-over compositing of straight-alpha 0xAARRGGBB pixels, in integers.
inline uint32_t sourceOver(uint32_t src, uint32_t dst) {
    const uint32_t sa = src >> 24;
    if (sa == 0xFF) return src;
    if (sa == 0) return dst;
    const uint32_t da = dst >> 24;
    if (da == 0) return src;
    if (da == 0xFF) return sourceOverOpaque(src, dst);
    // Weights scaled by 255: the source counts sa * 255, the destination da * (255 - sa).
    const uint32_t srcWeight = sa * 255, dstWeight = da * (255 - sa), total = srcWeight + dstWeight;
    // One division for three channels: numerators stay below 2^24, so a 40-bit reciprocal divides exactly.
    const uint64_t reciprocal = ((uint64_t(1) << 40) + total - 1) / total;
    const auto channel = [&](int shift) {
        const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return uint32_t(((s * srcWeight + d * dstWeight + total / 2) * reciprocal) >> 40) << shift;
    };
    return (total + 127) / 255 << 24 | channel(16) | channel(8) | channel(0);
}

} // namespace platform
