#include "platform/FilterProcessor.h"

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
    return int(std::clamp(blur, 0.0, 255.0) / 2);
}
int passes(int quality) {
    return std::clamp(quality, 0, 15);
}

// One box pass along rows (step = channels) or columns (step = width * channels); samples beyond the
// edges read `outside`.
void boxPass(const std::vector<int32_t>& in, std::vector<int32_t>& out, int lines, int length,
             size_t lineStep, size_t step, int channels, int radius, int32_t outside) {
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line)
        for (int ch = 0; ch < channels; ++ch) {
            const size_t base = size_t(line) * lineStep + ch;
            const auto sample = [&](int i) {
                return i < 0 || i >= length ? outside : in[base + size_t(i) * step];
            };
            int64_t sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += sample(i);
            for (int i = 0; i < length; ++i) {
                out[base + size_t(i) * step] = int32_t((sum + window / 2) / window);
                sum += sample(i + radius + 1) - sample(i - radius);
            }
        }
}

void boxBlur(Plane& plane, double blurX, double blurY, int quality, int32_t outside) {
    const int rx = blurRadius(blurX), ry = blurRadius(blurY);
    const size_t rowStep = size_t(plane.width) * plane.channels;
    std::vector<int32_t> scratch(plane.values.size());
    for (int pass = 0; pass < passes(quality); ++pass) {
        if (rx > 0) {
            boxPass(plane.values, scratch, plane.height, plane.width, rowStep, plane.channels, plane.channels,
                    rx, outside);
            plane.values.swap(scratch);
        }
        if (ry > 0) {
            boxPass(plane.values, scratch, plane.width, plane.height, plane.channels, rowStep, plane.channels,
                    ry, outside);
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
        const auto straight = [&](int32_t c) {
            return uint32_t(std::min<int64_t>(255, (int64_t(c) * 255 + v[0] / 2) / v[0]));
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

    const double scale = std::max(0.0, h.strength) * std::clamp(h.alpha, 0.0, 1.0) * 255 / FULL;
    const uint32_t rgb = h.color & 0xFFFFFF;
    const int cr = int(rgb >> 16), cg = int((rgb >> 8) & 0xFF), cb = int(rgb & 0xFF);
    const double alphaCap = std::clamp(h.alpha, 0.0, 1.0) * 255;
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
              d->hideObject, int(std::lround(std::cos(radians) * d->distance)),
              int(std::lround(std::sin(radians) * d->distance))},
             pixels, width, height);
    }
}

} // namespace platform
