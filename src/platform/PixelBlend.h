#pragma once

#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

// Source over an opaque pixel: the weights sum to 255 * 255, so each channel is the rounded
// (s * sa + d * (255 - sa)) / 255, which t + 1 + t / 256, over 256, gives exactly. Red and blue share
// one 32-bit word, each in its own 16 bits (t stays below 2^16), so two multiplies serve three channels;
// no branches, so a row of them vectorises.
inline uint32_t sourceOverOpaque(uint32_t src, uint32_t dst) {
    constexpr uint32_t LOW_BYTES = 0x00FF00FFu;
    const uint32_t sa = src >> 24, keep = 255 - sa;
    const uint32_t redBlue = (src & LOW_BYTES) * sa + (dst & LOW_BYTES) * keep + 0x007F007Fu;
    const uint32_t green = (src >> 8 & 0xFF) * sa + (dst >> 8 & 0xFF) * keep + 0x7Fu;
    const uint32_t roundedRedBlue = (redBlue + 0x00010001u + (redBlue >> 8 & LOW_BYTES)) >> 8 & LOW_BYTES;
    const uint32_t roundedGreen = (green + 1 + (green >> 8)) & 0xFF00u;
    return 0xFF000000u | roundedRedBlue | roundedGreen;
}

// Source over nothing along a row: each pixel as it is, a wholly blank one made 0, every pixel written.
inline void overNothingRow(const uint32_t* src, uint32_t* dst, size_t n) {
    for (size_t i = 0; i < n; ++i)
        dst[i] = src[i] >> 24 ? src[i] : 0;
}

// sourceOverOpaque along a row. SSE2 has no 32-bit multiply, so there four pixels go at a time as
// sixteen 16-bit lanes (every step of the sum fits 16 bits, and the division by 255 is a multiply by
// 0x8081 and a shift, exact for every such sum); four blank pixels leave the opaque ones under them as
// they are and four opaque ones are copied, so neither is worked out. Elsewhere the compiler vectorises
// the plain loop.
inline void sourceOverOpaqueRow(const uint32_t* src, uint32_t* dst, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(127);
    const __m128i by255 = _mm_set1_epi16(short(0x8081)), alpha = _mm_set1_epi32(int(0xFF000000u));
    const auto blend = [&](__m128i s, __m128i d) { // two pixels, one channel a lane
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i t = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(s, sa), _mm_mullo_epi16(d, _mm_sub_epi16(full, sa))), half);
        return _mm_srli_epi16(_mm_mulhi_epu16(t, by255), 7);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i shown = _mm_and_si128(s, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(shown, zero)) == 0xFFFF) continue;
        __m128i* to = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(shown, alpha)) == 0xFFFF) {
            _mm_storeu_si128(to, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(to);
        const __m128i low = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(to, _mm_or_si128(_mm_packus_epi16(low, high), alpha));
    }
#endif
    for (; i < n; ++i)
        dst[i] = sourceOverOpaque(src[i], dst[i]);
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
