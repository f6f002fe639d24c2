#include "platform/FilterProcessor.h"

#include "platform/NumberLimits.h"
#include "platform/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {

// Planes hold alpha as a * 255 and colours premultiplied as c * a, both times PRECISION so that
// faint pixels keep their colour through repeated averaging; both run 0..FULL.
constexpr int32_t PRECISION = 64;
constexpr int32_t FULL = 255 * 255 * PRECISION;

struct Plane {
    std::vector<int32_t> values;
    int width, height, channels;
    int32_t& at(int x, int y, int ch) { return values[(size_t(y) * width + x) * channels + ch]; }
};

int blurRadius(double blur) {
    return int(clampNumber(blur, 0, 255) / 2);
}
// A shadow moved further than any image is wide shows nothing anyway.
int offset(double pixels) {
    return int(std::lround(clampNumber(pixels, -16384, 16384)));
}
int passes(int quality) {
    return std::clamp(quality, 0, 15);
}

// Rounded division by a box window through a fixed-point reciprocal: at most one unit off, a 1/16320 of
// a colour step at the planes' scale, and exact for an even area (sum = value * window).
class Divider {
public:
    explicit Divider(int divisor)
        : _half(divisor / 2), _reciprocal(((uint64_t(1) << 32) + divisor - 1) / divisor) {}
    int32_t operator()(int32_t sum) const { return int32_t((uint64_t(sum + _half) * _reciprocal) >> 32); }

private:
    int32_t _half;
    uint64_t _reciprocal;
};

// Box passes keep running sums (at most FULL * 255, within int32); samples beyond the edges read `outside`.
// Each row is copied into a buffer padded with `outside`, so the running sum needs no edge tests.
template <int CHANNELS>
void horizontalPass(const int32_t* in, int32_t* out, const Plane& p, int radius, int32_t outside) {
    const Divider divide(2 * radius + 1);
    const size_t rowLength = size_t(p.width) * CHANNELS;
    std::vector<int32_t> padded((size_t(p.width) + 2 * radius + 2) * CHANNELS, outside);
    int32_t* inside = padded.data() + size_t(radius + 1) * CHANNELS; // padded pixel j is row pixel j - r - 1
    for (int y = 0; y < p.height; ++y) {
        std::copy_n(in + y * rowLength, rowLength, inside);
        int32_t sum[CHANNELS] = {};
        for (int j = 1; j <= 2 * radius + 1; ++j)
            for (int ch = 0; ch < CHANNELS; ++ch)
                sum[ch] += padded[size_t(j) * CHANNELS + ch];
        int32_t* to = out + y * rowLength;
        const int32_t* enter = padded.data() + size_t(2 * radius + 2) * CHANNELS;
        const int32_t* leave = padded.data() + CHANNELS;
        for (int x = 0; x < p.width; ++x, to += CHANNELS, enter += CHANNELS, leave += CHANNELS)
            for (int ch = 0; ch < CHANNELS; ++ch) {
                to[ch] = divide(sum[ch]);
                sum[ch] += enter[ch] - leave[ch];
            }
    }
}

// Walks down the rows with one running sum per column, so memory is read in order.
void verticalPass(const int32_t* in, int32_t* out, const Plane& p, int radius, int32_t outside) {
    const Divider divide(2 * radius + 1);
    const size_t rowLength = size_t(p.width) * p.channels;
    std::vector<int32_t> sums(rowLength, 0);
    const auto add = [&](int y, int32_t sign) {
        if (y < 0 || y >= p.height) {
            for (int32_t& sum : sums)
                sum += sign * outside;
            return;
        }
        const int32_t* row = in + size_t(y) * rowLength;
        for (size_t i = 0; i < rowLength; ++i)
            sums[i] += sign * row[i];
    };
    for (int y = -radius; y <= radius; ++y)
        add(y, 1);
    for (int y = 0; y < p.height; ++y) {
        int32_t* to = out + size_t(y) * rowLength;
        for (size_t i = 0; i < rowLength; ++i)
            to[i] = divide(sums[i]);
        add(y + radius + 1, 1);
        add(y - radius, -1);
    }
}

void boxBlur(Plane& plane, double blurX, double blurY, int quality, int32_t outside) {
    const int rx = blurRadius(blurX), ry = blurRadius(blurY);
    std::vector<int32_t> scratch(plane.values.size());
    for (int pass = 0; pass < passes(quality); ++pass) {
        if (rx > 0) {
            if (plane.channels == 4)
                horizontalPass<4>(plane.values.data(), scratch.data(), plane, rx, outside);
            else
                horizontalPass<1>(plane.values.data(), scratch.data(), plane, rx, outside);
            plane.values.swap(scratch);
        }
        if (ry > 0) {
            verticalPass(plane.values.data(), scratch.data(), plane, ry, outside);
            plane.values.swap(scratch);
        }
    }
}

void blur(const BlurFilter& f, uint32_t* pixels, int width, int height) {
    Plane plane{std::vector<int32_t>(size_t(width) * height * 4), width, height, 4};
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const uint32_t p = pixels[i], a = p >> 24;
        int32_t* v = &plane.values[i * 4];
        v[0] = int32_t(a * 255) * PRECISION;
        v[1] = int32_t(((p >> 16) & 0xFF) * a) * PRECISION;
        v[2] = int32_t(((p >> 8) & 0xFF) * a) * PRECISION;
        v[3] = int32_t((p & 0xFF) * a) * PRECISION;
    }
    boxBlur(plane, f.blurX, f.blurY, f.quality, 0);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const int32_t* v = &plane.values[i * 4];
        const int32_t unit = 255 * PRECISION; // alpha 1 of 255
        const uint32_t alpha = uint32_t((v[0] + unit / 2) / unit);
        if (alpha == 0) {
            pixels[i] = 0;
            continue;
        }
        // One division per pixel: colour = premultiplied * 255 / alpha plane.
        const uint64_t toStraight = (uint64_t(255) << 32) / uint64_t(v[0]);
        const auto straight = [toStraight](int32_t c) {
            return uint32_t(std::min<uint64_t>(255, (uint64_t(c) * toStraight + (uint64_t(1) << 31)) >> 32));
        };
        pixels[i] = alpha << 24 | straight(v[1]) << 16 | straight(v[2]) << 8 | straight(v[3]);
    }
}

// What glow and drop shadow share: a halo of one colour from the blurred (and moved) alpha.
struct Halo {
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout, hideObject;
    int dx, dy;
};

void halo(const Halo& h, uint32_t* pixels, int width, int height) {
    // Inner halos grow from the shape's outside (its inverse alpha), outer halos from the shape.
    const int32_t outside = h.inner ? FULL : 0;
    Plane plane{std::vector<int32_t>(size_t(width) * height, outside), width, height, 1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = x - h.dx, sy = y - h.dy;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            const int32_t a = int32_t(pixels[size_t(sy) * width + sx] >> 24) * 255 * PRECISION;
            plane.at(x, y, 0) = h.inner ? FULL - a : a;
        }
    boxBlur(plane, h.blurX, h.blurY, h.quality, outside);

    const double scale = clampNumber(h.strength, 0, 255) * clampNumber(h.alpha, 0, 1) * 255 / FULL;
    const uint32_t rgb = h.color & 0xFFFFFF;
    const int cr = int(rgb >> 16), cg = int((rgb >> 8) & 0xFF), cb = int(rgb & 0xFF);
    const double alphaCap = clampNumber(h.alpha, 0, 1) * 255;
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const uint32_t src = pixels[i], srcAlpha = src >> 24;
        const uint32_t g = uint32_t(std::lround(std::min(alphaCap, plane.values[i] * scale)));
        const auto haloPixel = [&](uint32_t a) { return a == 0 ? 0u : a << 24 | rgb; };
        if (h.inner) {
            if (h.knockout || h.hideObject) {
                pixels[i] = haloPixel((g * srcAlpha + 127) / 255);
            } else if (srcAlpha != 0) {
                const auto mix = [g](int s, int c) {
                    return uint32_t((s * int(255 - g) + c * int(g) + 127) / 255);
                };
                pixels[i] = srcAlpha << 24 | mix(int((src >> 16) & 0xFF), cr) << 16 |
                            mix(int((src >> 8) & 0xFF), cg) << 8 | mix(int(src & 0xFF), cb);
            }
        } else if (h.knockout) {
            pixels[i] = haloPixel((g * (255 - srcAlpha) + 127) / 255);
        } else if (h.hideObject) {
            pixels[i] = haloPixel(g);
        } else {
            pixels[i] = sourceOver(src, haloPixel(g));
        }
    }
}

} // namespace

void FilterProcessor::apply(const Filter& filter, uint32_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return;
    if (const auto* b = std::get_if<BlurFilter>(&filter)) {
        blur(*b, pixels, width, height);
    } else if (const auto* g = std::get_if<GlowFilter>(&filter)) {
        halo({g->color, g->alpha, g->blurX, g->blurY, g->strength, g->quality, g->inner, g->knockout, false,
              0, 0},
             pixels, width, height);
    } else if (const auto* d = std::get_if<DropShadowFilter>(&filter)) {
        const double radians = d->angle * std::numbers::pi / 180;
        halo({d->color, d->alpha, d->blurX, d->blurY, d->strength, d->quality, d->inner, d->knockout,
              d->hideObject, offset(std::cos(radians) * d->distance),
              offset(std::sin(radians) * d->distance)},
             pixels, width, height);
    }
}

} // namespace platform
