#include "platform/FadedCopy.h"

#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::scaledblend {

namespace {

constexpr uint32_t HALF_MASK = 0x00FEFEFE, LOW_BITS = 0x00010101;
// The blend waits on memory more than it computes: on a busy machine more cores only add threads to start.
constexpr size_t MAX_THREADS = 4;

// SDL's blend at half alpha, its own shortcut: the channels averaged rounding down, and the top byte the
// target's alpha mask alone.
uint32_t halfOver(uint32_t s, uint32_t d, uint32_t targetAlpha) {
    return ((((s & HALF_MASK) + (d & HALF_MASK)) >> 1) + (s & d & LOW_BITS)) | targetAlpha;
}

// SDL's blend at any other alpha: each channel moves from the target's towards the source's by the
// difference times alpha, shifted down by 8 (rounding down), and the top byte is the target's own with
// its alpha mask set.
uint32_t fadedOver(uint32_t s, uint32_t d, int alpha, uint32_t targetAlpha) {
    const auto lane = [&](int shift) {
        const int to = int(d >> shift & 0xFF), from = int(s >> shift & 0xFF);
        return uint32_t(to + ((from - to) * alpha >> 8)) << shift;
    };
    return (d & 0xFF000000u) | targetAlpha | lane(16) | lane(8) | lane(0);
}

// Blends `from` into `to`: over the target's own pixels, or over `under` where it holds a word.
void blendRow(const uint32_t* from, uint32_t* to, int count, uint8_t alpha, uint32_t targetAlpha,
              std::optional<uint32_t> under) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(int(targetAlpha)), word = _mm_set1_epi32(int(under.value_or(0)));
    const auto below = [&](const __m128i* at) { return under ? word : _mm_loadu_si128(at); };
    if (alpha == 128) {
        const __m128i half = _mm_set1_epi32(int(HALF_MASK)), low = _mm_set1_epi32(int(LOW_BITS));
        for (; i + 4 <= count; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            __m128i* at = reinterpret_cast<__m128i*>(to + i);
            const __m128i d = below(at);
            const __m128i sum =
                _mm_srli_epi32(_mm_add_epi32(_mm_and_si128(s, half), _mm_and_si128(d, half)), 1);
            _mm_storeu_si128(at,
                             _mm_or_si128(_mm_add_epi32(sum, _mm_and_si128(_mm_and_si128(s, d), low)), mask));
        }
    } else {
        // In 16-bit lanes as SDL's MMX code works it out: the product's low 16 bits shifted down and added
        // bytewise, which is the floored difference for every pair of channels. The alpha lane takes none.
        const short a = short(alpha);
        const __m128i weights = _mm_set_epi16(0, a, a, a, 0, a, a, a), zero = _mm_setzero_si128();
        const auto two = [&](__m128i s, __m128i d) {
            return _mm_add_epi8(_mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), weights), 8), d);
        };
        for (; i + 4 <= count; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            __m128i* at = reinterpret_cast<__m128i*>(to + i);
            const __m128i d = below(at);
            const __m128i blended =
                _mm_packus_epi16(two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                 two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
            _mm_storeu_si128(at, _mm_or_si128(blended, mask));
        }
    }
#endif
    for (; i < count; ++i)
        to[i] = fadedWord(from[i], under.value_or(to[i]), alpha, targetAlpha != 0);
}

uint32_t alphaMask(const Target& target) {
    return target.hasAlpha ? 0xFF000000u : 0;
}

} // namespace

uint32_t fadedWord(uint32_t source, uint32_t under, uint8_t alpha, bool targetAlpha) {
    const uint32_t mask = targetAlpha ? 0xFF000000u : 0;
    return alpha == 128 ? halfOver(source, under, mask) : fadedOver(source, under, alpha, mask);
}

void fadedCopy(const Rect& source, int x, int y, const OpaqueImage& image, uint8_t alpha,
               const Target& target, std::optional<uint32_t> under) {
    // As SDL's blit: the source cut to the image, moving the corner with it, then the corner's rectangle
    // to the clip.
    Rect from = source;
    if (from.x < 0) from.w += from.x, x -= from.x, from.x = 0;
    if (from.y < 0) from.h += from.y, y -= from.y, from.y = 0;
    from.w = std::min(from.w, image.width - from.x), from.h = std::min(from.h, image.height - from.y);
    const Rect shown = Rect{x, y, from.w, from.h}.intersection(target.clip);
    if (from.empty() || shown.empty()) return;
    const int left = from.x + shown.x - x, top = from.y + shown.y - y;
    const uint32_t mask = alphaMask(target);
    inBands(
        shown.h, double(shown.w) * shown.h,
        [&](int first, int last) {
            for (int j = first; j < last; ++j)
                blendRow(image.pixels + size_t(top + j) * size_t(image.stride) + size_t(left),
                         target.pixels + size_t(shown.y + j) * size_t(target.stride) + size_t(shown.x),
                         shown.w, alpha, mask, under);
        },
        MAX_THREADS);
}

void fadedFill(const Rect& area, uint32_t colour, uint8_t alpha, const Target& target) {
    const Rect shown = area.intersection(target.clip);
    if (shown.empty()) return;
    const std::vector<uint32_t> row(size_t(shown.w), 0xFF000000u | colour);
    fadedCopy({0, 0, shown.w, shown.h}, shown.x, shown.y, {row.data(), 0, shown.w, shown.h}, alpha, target);
}

} // namespace platform::scaledblend
