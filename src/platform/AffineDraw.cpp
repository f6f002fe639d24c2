#include "platform/AffineDraw.h"

#include "platform/NumberLimits.h"
#include "platform/PixelBlend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int FRACTION_BITS = 16;
constexpr double ONE = 1 << FRACTION_BITS;

int64_t toFixed(double v) {
    return std::llround(v * ONE);
}

// Bilinear sample at fixed-point (u, v) in source pixels, neighbours clamped to the edges. Colours are
// weighted by alpha so transparent neighbours lend no colour.
uint32_t bilinear(const AffineDraw::Source& s, int64_t u, int64_t v) {
    const int64_t pu = u - (1 << (FRACTION_BITS - 1)), pv = v - (1 << (FRACTION_BITS - 1));
    const int fx = int(pu >> (FRACTION_BITS - 8)) & 0xFF, fy = int(pv >> (FRACTION_BITS - 8)) & 0xFF;
    const int left = int(pu >> FRACTION_BITS), top = int(pv >> FRACTION_BITS);
    const int x0 = std::clamp(left, 0, s.width - 1), x1 = std::clamp(left + 1, 0, s.width - 1);
    const int y0 = std::clamp(top, 0, s.height - 1), y1 = std::clamp(top + 1, 0, s.height - 1);
    const uint32_t* row0 = s.pixels + size_t(y0) * s.width;
    const uint32_t* row1 = s.pixels + size_t(y1) * s.width;
    const uint32_t p[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
    if (p[0] == p[1] && p[0] == p[2] && p[0] == p[3]) return p[0];
    if ((p[0] & p[1] & p[2] & p[3]) >> 24 == 0xFF) {
        // Opaque neighbours weigh alike, so the division by their summed weight below is a shift: the
        // same colours a fifth faster (a world picture scaled to the window).
        const uint32_t wo[4] = {uint32_t(256 - fx) * uint32_t(256 - fy), uint32_t(fx) * uint32_t(256 - fy),
                                uint32_t(256 - fx) * uint32_t(fy), uint32_t(fx) * uint32_t(fy)};
        const auto channel = [&](int shift) {
            uint32_t sum = 0x8000;
            for (int i = 0; i < 4; ++i)
                sum += wo[i] * ((p[i] >> shift) & 0xFF);
            return sum >> 16;
        };
        return 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
    }
    const uint64_t w[4] = {uint64_t(256 - fx) * (256 - fy), uint64_t(fx) * (256 - fy),
                           uint64_t(256 - fx) * fy, uint64_t(fx) * fy};
    uint64_t alpha = 0, red = 0, green = 0, blue = 0;
    for (int i = 0; i < 4; ++i) {
        const uint64_t wa = w[i] * (p[i] >> 24);
        alpha += wa;
        red += wa * ((p[i] >> 16) & 0xFF);
        green += wa * ((p[i] >> 8) & 0xFF);
        blue += wa * (p[i] & 0xFF);
    }
    if (alpha == 0) return 0;
    const auto straight = [alpha](uint64_t c) { return uint32_t((c + alpha / 2) / alpha); };
    return uint32_t((alpha + 0x8000) >> 16) << 24 | straight(red) << 16 | straight(green) << 8 |
           straight(blue);
}

int64_t floorDiv(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return n % d != 0 && (n < 0) != (d < 0) ? q - 1 : q;
}

int64_t ceilDiv(int64_t n, int64_t d) {
    return -floorDiv(-n, d);
}

// The steps k in [first, last) of [0, count) whose start + step * k lies in [0, limit): a line crosses a
// strip in one run, so a row's pixels inside the source are found without testing each.
std::pair<int64_t, int64_t> stepsInside(int64_t start, int64_t step, int64_t limit, int64_t count) {
    if (step == 0)
        return start >= 0 && start < limit ? std::pair<int64_t, int64_t>{0, count}
                                           : std::pair<int64_t, int64_t>{0, 0};
    const int64_t low = step > 0 ? -start : limit - 1 - start, high = step > 0 ? limit - 1 - start : -start;
    return {std::max<int64_t>(0, ceilDiv(low, step)), std::min(count, floorDiv(high, step) + 1)};
}

// 2^32 / 2A rounded up, for every sum A of four alphas: (n * r) >> 32 is then n / 2A exactly for the
// numerators below, as n * 2A stays under 2^32.
const std::array<uint64_t, 4 * 255 + 1>& halfReciprocals() {
    static const auto table = [] {
        std::array<uint64_t, 4 * 255 + 1> r{};
        for (uint64_t sum = 1; sum < r.size(); ++sum)
            r[sum] = ((uint64_t(1) << 32) + 2 * sum - 1) / (2 * sum);
        return r;
    }();
    return table;
}

// The bilinear sample midway between four pixels, as bilinear() gives it with both weights at one half.
uint32_t average4(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3,
                  const std::array<uint64_t, 4 * 255 + 1>& reciprocals) {
    if (p0 == p1 && p0 == p2 && p0 == p3) return p0;
    const uint32_t a0 = p0 >> 24, a1 = p1 >> 24, a2 = p2 >> 24, a3 = p3 >> 24;
    const uint32_t sum = a0 + a1 + a2 + a3;
    if (sum == 0) return 0;
    const auto channel = [&](int shift) {
        const uint32_t c0 = (p0 >> shift) & 0xFF, c1 = (p1 >> shift) & 0xFF, c2 = (p2 >> shift) & 0xFF,
                       c3 = (p3 >> shift) & 0xFF;
        if (sum == 4 * 255) return (c0 + c1 + c2 + c3 + 2) >> 2;
        const uint64_t weighted = 2 * (a0 * c0 + a1 * c1 + a2 * c2 + a3 * c3) + sum;
        return uint32_t((weighted * reciprocals[sum]) >> 32);
    };
    return (sum + 2) >> 2 << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// Half size, smoothed, at a whole-pixel offset: each destination pixel's centre falls midway between
// four source pixels, so it is their average and needs no stepping.
bool isHalving(const Matrix& m) {
    return m.a == 0.5 && m.b == 0 && m.c == 0 && m.d == 0.5 && m.tx == std::floor(m.tx) &&
           m.ty == std::floor(m.ty) && std::abs(m.tx) < 1e9 && std::abs(m.ty) < 1e9;
}

bool halve(const AffineDraw::Source& s, const AffineDraw::Target& t, int dx, int dy,
           const ColorTables* colors) {
    const int x0 = std::max(t.x0, dx), x1 = std::min(t.x1, dx + s.width / 2);
    const int y0 = std::max(t.y0, dy), y1 = std::min(t.y1, dy + s.height / 2);
    if (x1 <= x0 || y1 <= y0) return false;
    const auto& reciprocals = halfReciprocals();
    std::vector<uint32_t> row(size_t(x1 - x0));
    for (int y = y0; y < y1; ++y) {
        const uint32_t* top = s.pixels + size_t(2 * (y - dy)) * s.width + 2 * (x0 - dx);
        const uint32_t* bottom = top + s.width;
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = average4(top[2 * i], top[2 * i + 1], bottom[2 * i], bottom[2 * i + 1], reciprocals);
        AffineDraw::blendRow(row.data(), t.pixels + size_t(y) * t.width + x0, x1 - x0, colors, t.opaqueBits);
    }
    return true;
}

bool isWholeTranslation(const Matrix& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) &&
           m.ty == std::floor(m.ty) && std::abs(m.tx) < 1e9 && std::abs(m.ty) < 1e9;
}

// Whole-pixel offsets need no sampling: row blends.
bool translate(const AffineDraw::Source& s, const AffineDraw::Target& t, int dx, int dy,
               const ColorTables* colors) {
    const int x0 = std::max(t.x0, dx), x1 = std::min(t.x1, dx + s.width);
    const int y0 = std::max(t.y0, dy), y1 = std::min(t.y1, dy + s.height);
    if (x1 <= x0 || y1 <= y0) return false;
    for (int y = y0; y < y1; ++y)
        AffineDraw::blendRow(s.pixels + size_t(y - dy) * s.width + (x0 - dx),
                             t.pixels + size_t(y) * t.width + x0, x1 - x0, colors, t.opaqueBits);
    return true;
}

} // namespace

void AffineDraw::blendRow(const uint32_t* src, uint32_t* dst, int n, const ColorTables* colors,
                          uint32_t opaqueBits) {
    if (colors) {
        for (int i = 0; i < n; ++i)
            dst[i] = sourceOver(colors->apply(src[i]), dst[i]) | opaqueBits;
        return;
    }
    // Whole-row tests as running ANDs and ORs, which vectorise, rather than searches that stop early.
    uint32_t srcAll = ~0u, dstAll = ~0u, dstAny = 0;
    for (int i = 0; i < n; ++i) {
        srcAll &= src[i];
        dstAll &= dst[i];
        dstAny |= dst[i];
    }
    if (srcAll >> 24 == 0xFF) {
        for (int i = 0; i < n; ++i)
            dst[i] = src[i] | opaqueBits;
    } else if (dstAll >> 24 == 0xFF) {
        sourceOverOpaqueRow(src, dst, size_t(n));
    } else if (dstAny >> 24 == 0) {
        // Over nothing a shown pixel is itself; a blank one leaves the destination as it was.
        for (int i = 0; i < n; ++i)
            dst[i] = src[i] >> 24 ? src[i] | opaqueBits : dst[i];
    } else {
        for (int i = 0; i < n; ++i)
            dst[i] = sourceOver(src[i], dst[i]) | opaqueBits;
    }
}

bool AffineDraw::draw(const Source& s, const Target& t, const Matrix& matrix, const ColorTables* colors,
                      bool smoothing) {
    if (isWholeTranslation(matrix)) return translate(s, t, int(matrix.tx), int(matrix.ty), colors);
    if (smoothing && isHalving(matrix)) return halve(s, t, int(matrix.tx), int(matrix.ty), colors);
    Matrix inverse = matrix;
    inverse.invert();
    // Steps beyond 2^30 source pixels per destination pixel (or NaN) would overflow the fixed-point walk;
    // such a transform shows at most a single scattered pixel, so it draws nothing.
    const auto usable = [](double v) { return std::abs(v) < double(1 << 30); };
    if (inverse == Matrix{0, 0, 0, 0, 0, 0} || !usable(inverse.a) || !usable(inverse.b) ||
        !usable(inverse.c) || !usable(inverse.d))
        return false;

    // The destination box that the source's corners span.
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const Point corner : {Point{0, 0}, Point{double(s.width), 0}, Point{0, double(s.height)},
                               Point{double(s.width), double(s.height)}}) {
        const Point p = matrix.transformPoint(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const int x0 = int(clampNumber(std::floor(minX), t.x0, t.x1)),
              x1 = int(clampNumber(std::ceil(maxX), t.x0, t.x1));
    const int y0 = int(clampNumber(std::floor(minY), t.y0, t.y1)),
              y1 = int(clampNumber(std::ceil(maxY), t.y0, t.y1));
    if (x1 <= x0 || y1 <= y0) return false;

    const int64_t du = toFixed(inverse.a), dv = toFixed(inverse.b);
    const int64_t uLimit = int64_t(s.width) << FRACTION_BITS, vLimit = int64_t(s.height) << FRACTION_BITS;
    for (int y = y0; y < y1; ++y) {
        const Point start = inverse.transformPoint({x0 + 0.5, y + 0.5});
        if (!(std::abs(start.x) < 0x1p40 && std::abs(start.y) < 0x1p40)) continue;
        int64_t u = toFixed(start.x), v = toFixed(start.y);
        const auto [uFirst, uLast] = stepsInside(u, du, uLimit, x1 - x0);
        const auto [vFirst, vLast] = stepsInside(v, dv, vLimit, x1 - x0);
        const int64_t first = std::max(uFirst, vFirst), last = std::min(uLast, vLast);
        if (first >= last) continue;
        u += du * first, v += dv * first;
        uint32_t* out = t.pixels + size_t(y) * t.width;
        const auto walk = [&](auto&& put) {
            for (int x = x0 + int(first); x < x0 + int(last); ++x, u += du, v += dv) {
                const int64_t su = u >> FRACTION_BITS, sv = v >> FRACTION_BITS;
                uint32_t p = smoothing ? bilinear(s, u, v) : s.pixels[size_t(sv) * s.width + size_t(su)];
                if (colors) p = colors->apply(p);
                put(out[x], p);
            }
        };
        // Over nothing a shown pixel is itself and a blank one stays blank: no blending, no branches.
        if (t.blank)
            walk([&](uint32_t& d, uint32_t p) { d = (p >> 24 ? p : 0) | t.opaqueBits; });
        else
            walk([&](uint32_t& d, uint32_t p) { d = sourceOver(p, d) | t.opaqueBits; });
    }
    return true;
}

} // namespace platform
