#include "platform/ScaledBlend.h"

#include "platform/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::scaledblend {

namespace {

constexpr int BAND = 16;                       // rows drawn by one task
constexpr double MIN_PARALLEL = 256.0 * 256.0; // pixels shown from which the bands go to several cores
constexpr size_t MAX_THREADS = 8;

// The source pixel each of `count` destination pixels takes, from the `skip`th on, of `to` pixels stepped
// over `from` source pixels starting at `first`: a 16.16 step, begun half a step in.
std::vector<int> steps(int first, int from, int to, int skip, int count) {
    const uint64_t step = (uint64_t(from) << 16) / uint64_t(to);
    uint64_t at = step / 2 + uint64_t(skip) * step;
    std::vector<int> taken(static_cast<size_t>(count));
    for (int& t : taken) {
        t = first + int(at >> 16);
        at += step;
    }
    return taken;
}

uint32_t faded(uint32_t pixel, const uint8_t* alpha) {
    return uint32_t(alpha[pixel >> 24]) << 24 | (pixel & 0x00FFFFFFu);
}

// SDL's blend of a scaled blit: the source's colours first weighted by its alpha, divisions by 255
// rounding down. A target without alpha gets its top byte cleared.
template <bool TargetAlpha> uint32_t scaledOver(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24, keep = 255 - sa;
    uint32_t sr = s >> 16 & 0xFF, sg = s >> 8 & 0xFF, sb = s & 0xFF;
    if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
    uint32_t out = (sr + keep * (d >> 16 & 0xFF) / 255) << 16 | (sg + keep * (d >> 8 & 0xFF) / 255) << 8 |
                   (sb + keep * (d & 0xFF) / 255);
    if constexpr (TargetAlpha) out |= (sa + keep * (d >> 24) / 255) << 24;
    return out;
}

// SDL's blend of a one-to-one blit with per-pixel alpha: each product shifted down by 8 on its own, the
// alpha byte weighted by 255; blank pixels leave the target, opaque ones are copied whole.
uint32_t copiedOver(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24;
    if (sa == 0) return d;
    if (sa == 255) return s;
    const uint32_t keep = 255 - sa;
    const auto lane = [&](int shift, uint32_t weight) {
        return ((s >> shift & 0xFF) * weight >> 8) + ((d >> shift & 0xFF) * keep >> 8);
    };
    return lane(24, 255) << 24 | lane(16, sa) << 16 | lane(8, sa) << 8 | lane(0, sa);
}

#if defined(__SSE2__)
// copiedOver for four pixels at once, in 16-bit lanes as SDL's own MMX code works it out.
__m128i copiedOver4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0), full = _mm_set1_epi16(0xFF);
    const auto two = [&](__m128i from, __m128i to) { // two pixels, a channel a lane
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(from, 0xFF), 0xFF);
        const __m128i kept = _mm_mullo_epi16(to, _mm_xor_si128(a, full));
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(from, _mm_or_si128(a, alphaLanes)), 8),
                             _mm_srli_epi16(kept, 8));
    };
    const __m128i blended = _mm_packus_epi16(two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                             two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i sa = _mm_srli_epi32(s, 24);
    const __m128i blank = _mm_cmpeq_epi32(sa, zero), opaque = _mm_cmpeq_epi32(sa, _mm_set1_epi32(0xFF));
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(blank, d), _mm_and_si128(opaque, s)),
                        _mm_andnot_si128(_mm_or_si128(blank, opaque), blended));
}

// scaledOver for four pixels at once in 16-bit lanes: every product fits 16 bits, and a multiply by 0x8081
// and a shift by 23 divide it by 255 rounding down, exactly for every such product. Weighting the
// colours by an opaque pixel's alpha keeps them, so that step needs no test.
template <bool TargetAlpha> __m128i scaledOver4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0), full = _mm_set1_epi16(0xFF);
    const __m128i by255 = _mm_set1_epi16(short(0x8081));
    const auto divided = [&](__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, by255), 7); };
    const auto two = [&](__m128i from, __m128i to) { // two pixels, a channel a lane
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(from, 0xFF), 0xFF);
        return _mm_add_epi16(divided(_mm_mullo_epi16(from, _mm_or_si128(a, alphaLanes))),
                             divided(_mm_mullo_epi16(to, _mm_xor_si128(a, full))));
    };
    const __m128i blended = _mm_packus_epi16(two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                             two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    if constexpr (TargetAlpha) return blended;
    return _mm_and_si128(blended, _mm_set1_epi32(0x00FFFFFF));
}
#endif

// SDL's scaled blit along a row of the target, or its one-to-one copy of the scaled image.
template <bool Copied, bool TargetAlpha>
void blendRow(const uint32_t* from, const int* columns, uint32_t* to, int count, const uint8_t* alpha) {
    const auto blend = [](uint32_t s, uint32_t d) {
        return Copied ? copiedOver(s, d) : scaledOver<TargetAlpha>(s, d);
    };
    int i = 0;
#if defined(__SSE2__)
    const auto take = [&](int at) { return int(faded(from[columns[at]], alpha)); };
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(to + i);
        const __m128i s = _mm_set_epi32(take(i + 3), take(i + 2), take(i + 1), take(i));
        const __m128i d = _mm_loadu_si128(at);
        _mm_storeu_si128(at, Copied ? copiedOver4(s, d) : scaledOver4<TargetAlpha>(s, d));
    }
#endif
    for (; i < count; ++i)
        to[i] = blend(faded(from[columns[i]], alpha), to[i]);
}

} // namespace

Plan plan(const Rect& source, const Rect& dest, int imageWidth, int imageHeight, const Target& target) {
    Plan p;
    p.throughCopy =
        dest.x < 0 || dest.y < 0 || dest.x + dest.w > target.width || dest.y + dest.h > target.height;
    if (p.throughCopy) {
        p.source = source, p.dest = dest;
        p.shown = dest.intersection(target.clip);
        return p;
    }
    // Both rectangles are cut to the clip in floating point, then rounded, so the steps change with it.
    const double scaleX = double(dest.w) / source.w, scaleY = double(dest.h) / source.h;
    double sx0 = source.x, sy0 = source.y, sx1 = sx0 + source.w, sy1 = sy0 + source.h;
    double dx0 = dest.x, dy0 = dest.y, dx1 = dx0 + dest.w, dy1 = dy0 + dest.h;
    if (sx0 < 0) dx0 -= sx0 * scaleX, sx0 = 0;
    if (sx1 > imageWidth) dx1 -= (sx1 - imageWidth) * scaleX, sx1 = imageWidth;
    if (sy0 < 0) dy0 -= sy0 * scaleY, sy0 = 0;
    if (sy1 > imageHeight) dy1 -= (sy1 - imageHeight) * scaleY, sy1 = imageHeight;
    const Rect& clip = target.clip;
    dx0 -= clip.x, dx1 -= clip.x, dy0 -= clip.y, dy1 -= clip.y;
    if (dx0 < 0) sx0 -= dx0 / scaleX, dx0 = 0;
    if (dx1 > clip.w) sx1 -= (dx1 - clip.w) / scaleX, dx1 = clip.w;
    if (dy0 < 0) sy0 -= dy0 / scaleY, dy0 = 0;
    if (dy1 > clip.h) sy1 -= (dy1 - clip.h) / scaleY, dy1 = clip.h;
    dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
    const auto whole = [](double v) { return int(std::round(v)); };
    p.source = Rect{0, 0, imageWidth, imageHeight}.intersection(
        {whole(sx0), whole(sy0), whole(sx1 - sx0), whole(sy1 - sy0)});
    p.dest = clip.intersection({whole(dx0), whole(dy0), whole(dx1 - dx0), whole(dy1 - dy0)});
    p.shown = p.dest;
    return p;
}

void draw(const Plan& plan, const Source& source, const Target& target) {
    const Rect& shown = plan.shown;
    if (shown.empty() || plan.source.empty() || plan.dest.empty()) return;
    const std::vector<int> columns =
        steps(plan.source.x, plan.source.w, plan.dest.w, shown.x - plan.dest.x, shown.w);
    const std::vector<int> rows =
        steps(plan.source.y, plan.source.h, plan.dest.h, shown.y - plan.dest.y, shown.h);
    inBands(
        shown.h, double(shown.w) * shown.h,
        [&](int top, int bottom) {
            for (int j = top; j < bottom; ++j) {
                const uint32_t* from = source.pixels + size_t(rows[size_t(j)]) * size_t(source.stride);
                uint32_t* to = target.pixels + size_t(shown.y + j) * size_t(target.stride) + size_t(shown.x);
                if (plan.throughCopy)
                    blendRow<true, false>(from, columns.data(), to, shown.w, source.alpha);
                else if (target.hasAlpha)
                    blendRow<false, true>(from, columns.data(), to, shown.w, source.alpha);
                else
                    blendRow<false, false>(from, columns.data(), to, shown.w, source.alpha);
            }
        },
        MAX_THREADS);
}

void inBands(int height, double pixels, const std::function<void(int top, int bottom)>& rows, size_t cores) {
    const int bands = (height + BAND - 1) / BAND;
    const auto drawBand = [&](size_t band) {
        const int top = int(band) * BAND;
        rows(top, std::min(height, top + BAND));
    };
    if (pixels >= MIN_PARALLEL)
        parallelFor(size_t(bands), drawBand, cores);
    else
        for (int band = 0; band < bands; ++band)
            drawBand(size_t(band));
}

} // namespace platform::scaledblend
