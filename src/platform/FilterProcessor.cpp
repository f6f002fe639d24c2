#include "platform/FilterProcessor.h"

#include "platform/NumberLimits.h"
#include "platform/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// Planes hold alpha as a * 255 and colours premultiplied as c * a, both times PRECISION so that
// faint pixels keep their colour through repeated averaging; both run 0..FULL.
constexpr int32_t PRECISION = 64;
constexpr int32_t FULL = 255 * 255 * PRECISION;
constexpr uint64_t OPAQUE_TO_STRAIGHT = (uint64_t(255) << 32) / uint64_t(FULL);

// One value per pixel.
struct Plane {
    std::vector<int32_t> values;
    int width, height;
    int32_t& at(int x, int y) { return values[size_t(y) * width + x]; }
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

// Four sums added and divided side by side: the channels of one pixel, or four values of a row.
using Pixel = int32_t __attribute__((vector_size(16)));
Pixel loadPixel(const int32_t* values) {
    Pixel p;
    std::memcpy(&p, values, sizeof p);
    return p;
}

// Rounded division by a box window through a fixed-point reciprocal: at most one unit off, a 1/16320 of
// a colour step at the planes' scale, and exact for an even area (sum = value * window). A window spans
// at least 3 samples, so the reciprocal fits 32 bits and the product is one 32 x 32 bit multiply, which
// the compiler does for several sums at once.
class Divider {
public:
    explicit Divider(int divisor)
        : _half(uint32_t(divisor / 2)), _reciprocal(uint32_t(((uint64_t(1) << 32) + divisor - 1) / divisor)) {
    }
    int32_t operator()(int32_t sum) const {
        return int32_t((uint64_t(uint32_t(sum) + _half) * _reciprocal) >> 32);
    }
    Pixel operator()(Pixel sums) const {
        using Unsigned = uint32_t __attribute__((vector_size(16)));
        const Unsigned rounded = Unsigned(sums) + _half;
#if defined(__SSE2__)
        // The compiler cannot tell the factors are 32-bit, and would multiply 64 x 64 bits.
        const __m128i factors = __m128i(rounded), reciprocal = _mm_set1_epi32(int(_reciprocal));
        const __m128i even = _mm_srli_epi64(_mm_mul_epu32(factors, reciprocal), 32);
        const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(factors, 32), reciprocal);
        return Pixel(_mm_or_si128(even, _mm_and_si128(odd, _mm_set_epi32(-1, 0, -1, 0))));
#else
        using Wide = uint64_t __attribute__((vector_size(32)));
        const Wide products = __builtin_convertvector(rounded, Wide) * _reciprocal;
        return __builtin_convertvector(products >> 32, Pixel);
#endif
    }

private:
    uint32_t _half;
    uint32_t _reciprocal;
};

// One box pass along a row, through a running sum (at most FULL * 255, within int32); samples beyond the
// ends read `outside`. The row is copied into `padded`, so the sum needs no edge tests; its ends keep
// `outside` from one row to the next.
template <int CHANNELS>
void horizontalRow(const int32_t* in, int32_t* out, int width, int radius, int32_t outside,
                   std::vector<int32_t>& padded, const Divider& divide) {
    const size_t rowLength = size_t(width) * CHANNELS;
    if (padded.empty()) padded.assign((size_t(width) + 2 * radius + 2) * CHANNELS, outside);
    std::copy_n(in, rowLength, padded.data() + size_t(radius + 1) * CHANNELS); // padded j is row j - r - 1
    const int32_t* enter = padded.data() + size_t(2 * radius + 2) * CHANNELS;
    const int32_t* leave = padded.data() + CHANNELS;
    if constexpr (CHANNELS == 4) {
        Pixel sum = {};
        for (int j = 1; j <= 2 * radius + 1; ++j)
            sum += loadPixel(padded.data() + size_t(j) * 4);
        for (int x = 0; x < width; ++x, out += 4, enter += 4, leave += 4) {
            const Pixel divided = divide(sum);
            std::memcpy(out, &divided, sizeof divided);
            sum += loadPixel(enter) - loadPixel(leave);
        }
    } else {
        int32_t sum = 0;
        for (int j = 1; j <= 2 * radius + 1; ++j)
            sum += padded[size_t(j)];
        for (int x = 0; x < width; ++x, ++out, ++enter, ++leave) {
            *out = divide(sum);
            sum += *enter - *leave;
        }
    }
}

// One box pass down the columns, fed a row at a time: it keeps the rows its window spans and one running
// sum per column, and gives out row y once row y + radius has come in.
class VerticalWindow {
public:
    VerticalWindow(size_t rowLength, int height, int radius, int32_t outside)
        : _length(rowLength), _radius(radius), _slots(size_t(std::min(2 * radius + 1, height))),
          _divide(2 * radius + 1), _rows(_slots * rowLength), _sums(rowLength, radius * outside),
          _outside(rowLength, outside), _out(rowLength) {}

    // The next row, or nullptr for one beyond the last (as many as the radius, to give out the last rows).
    template <typename Emit> void push(const int32_t* row, Emit&& emit) {
        const int32_t* in = _outside.data();
        if (row) {
            int32_t* slot = _slot(_received);
            std::copy_n(row, _length, slot);
            in = slot;
        }
        if (_received >= _radius) { // the window spans rows received - 2r .. received: give out the middle
            const int64_t gone = _received - 2 * int64_t(_radius);
            const int32_t* leaving = gone >= 0 ? _slot(gone) : _outside.data();
            size_t i = 0;
            for (; i + 4 <= _length; i += 4) {
                const Pixel sum = loadPixel(&_sums[i]) + loadPixel(in + i), divided = _divide(sum);
                const Pixel left = sum - loadPixel(leaving + i);
                std::memcpy(&_out[i], &divided, sizeof divided);
                std::memcpy(&_sums[i], &left, sizeof left);
            }
            for (; i < _length; ++i) {
                const int32_t sum = _sums[i] + in[i];
                _out[i] = _divide(sum);
                _sums[i] = sum - leaving[i];
            }
            ++_received;
            emit(_out.data());
        } else {
            for (size_t i = 0; i < _length; ++i)
                _sums[i] += in[i];
            ++_received;
        }
    }
    int radius() const { return _radius; }

private:
    int32_t* _slot(int64_t row) { return _rows.data() + size_t(row) % _slots * _length; }

    size_t _length;
    int _radius;
    size_t _slots;
    Divider _divide;
    std::vector<int32_t> _rows, _sums, _outside, _out;
    int64_t _received = 0;
};

// Box blur passes run row by row, each pass horizontal then vertical: only the rows the vertical windows
// span are kept, so the picture is read and written once and what is worked on stays in cache.
template <int CHANNELS> class BoxBlurRows {
public:
    BoxBlurRows(int width, int height, double blurX, double blurY, int quality, int32_t outside)
        : _width(width), _rx(blurRadius(blurX)), _outside(outside), _divideX(2 * _rx + 1) {
        const int ry = blurRadius(blurY);
        for (int pass = 0; pass < passes(quality); ++pass)
            _passes.push_back({std::vector<int32_t>(size_t(width) * CHANNELS),
                               ry > 0 ? std::optional<VerticalWindow>(std::in_place, size_t(width) * CHANNELS,
                                                                      height, ry, outside)
                                      : std::nullopt});
    }

    // Rows in order; sink(row) receives the blurred rows in order, the last of them from finish().
    template <typename Sink> void push(const int32_t* row, Sink& sink) { _feed(0, row, sink); }
    template <typename Sink> void finish(Sink& sink) {
        for (size_t pass = 0; pass < _passes.size(); ++pass)
            if (VerticalWindow* window = _window(pass))
                for (int k = 0; k < window->radius(); ++k)
                    window->push(nullptr, [&](const int32_t* out) { _feed(pass + 1, out, sink); });
    }

private:
    struct Pass {
        std::vector<int32_t> horizontal;
        std::optional<VerticalWindow> vertical;
    };
    VerticalWindow* _window(size_t pass) {
        return _passes[pass].vertical ? &*_passes[pass].vertical : nullptr;
    }
    template <typename Sink> void _feed(size_t pass, const int32_t* row, Sink& sink) {
        if (pass == _passes.size()) return sink(row);
        if (_rx > 0) {
            horizontalRow<CHANNELS>(row, _passes[pass].horizontal.data(), _width, _rx, _outside, _padded,
                                    _divideX);
            row = _passes[pass].horizontal.data();
        }
        if (VerticalWindow* window = _window(pass))
            window->push(row, [&](const int32_t* out) { _feed(pass + 1, out, sink); });
        else
            _feed(pass + 1, row, sink);
    }

    int _width, _rx;
    int32_t _outside;
    Divider _divideX;
    std::vector<Pass> _passes;
    std::vector<int32_t> _padded;
};

// In place over the plane: a row is written only once the rows it was blurred from have been read.
void boxBlur(Plane& plane, double blurX, double blurY, int quality, int32_t outside) {
    BoxBlurRows<1> rows(plane.width, plane.height, blurX, blurY, quality, outside);
    int32_t* out = plane.values.data();
    const auto sink = [&](const int32_t* row) {
        if (row != out) std::copy_n(row, size_t(plane.width), out);
        out += plane.width;
    };
    for (int y = 0; y < plane.height; ++y)
        rows.push(plane.values.data() + size_t(y) * size_t(plane.width), sink);
    rows.finish(sink);
}

void blur(const BlurFilter& f, uint32_t* pixels, int width, int height) {
    BoxBlurRows<4> rows(width, height, f.blurX, f.blurY, f.quality, 0);
    std::vector<int32_t> plane(size_t(width) * 4);
    uint32_t* out = pixels;
    const auto sink = [&](const int32_t* values) {
        const int32_t unit = 255 * PRECISION; // alpha 1 of 255
        for (int x = 0; x < width; ++x, values += 4) {
            const uint32_t alpha = uint32_t((values[0] + unit / 2) / unit);
            if (alpha == 0) {
                out[x] = 0;
                continue;
            }
            // One division per pixel, none where the blur left the picture opaque: colour =
            // premultiplied * 255 / alpha plane.
            const uint64_t toStraight =
                values[0] == FULL ? OPAQUE_TO_STRAIGHT : (uint64_t(255) << 32) / uint64_t(values[0]);
            const auto straight = [toStraight](int32_t c) {
                return uint32_t(
                    std::min<uint64_t>(255, (uint64_t(c) * toStraight + (uint64_t(1) << 31)) >> 32));
            };
            out[x] = alpha << 24 | straight(values[1]) << 16 | straight(values[2]) << 8 | straight(values[3]);
        }
        out += width;
    };
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            int32_t* v = &plane[size_t(x) * 4];
            v[0] = int32_t(a * 255) * PRECISION;
            v[1] = int32_t(((p >> 16) & 0xFF) * a) * PRECISION;
            v[2] = int32_t(((p >> 8) & 0xFF) * a) * PRECISION;
            v[3] = int32_t((p & 0xFF) * a) * PRECISION;
        }
        rows.push(plane.data(), sink);
    }
    rows.finish(sink);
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
    Plane plane{std::vector<int32_t>(size_t(width) * height, outside), width, height};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = x - h.dx, sy = y - h.dy;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            const int32_t a = int32_t(pixels[size_t(sy) * width + sx] >> 24) * 255 * PRECISION;
            plane.at(x, y) = h.inner ? FULL - a : a;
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
