/*
 * Stores an image as one row-major array of 32-bit ARGB pixels, and decodes, edits, copies and
 * transforms it. Editing methods clip to the image, keep alpha at full for opaque images and then
 * call _changed() for a new version number. Scaled drawing is left to AffineDraw and filters to
 * FilterProcessor, while flips and rotations return new images.
 */
#include "platform/BitmapData.h"

#include "platform/AffineDraw.h"
#include "platform/ColorTables.h"
#include "platform/FilterProcessor.h"
#include "platform/ImageHeader.h"
#include "platform/NumberLimits.h"
#include "platform/PixelBlend.h"
#include "platform/WholeFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>

namespace platform {

namespace {

constexpr int MAX_SIDE = BitmapData::MAX_SIDE;

// Shared by all images, so no two ever carry the same version, even if one is created at the
// address of another that was freed. Atomic because images may be decoded on several threads.
std::atomic<uint64_t> lastVersion{0};

struct PixelSpan {
    int x0, y0, x1, y1; // [x0, x1) x [y0, y1)
    // Clipping can push the end before the start: a rectangle at x 120 in an image 100 wide gives
    // x0 120 and x1 100.
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The limit keeps the sum of a position and a size within int: 2e9 at most, below 2147483647.
int toPixel(double v) {
    return int(std::lround(clampNumber(v, -1e9, 1e9)));
}

// Position and size are rounded separately, so x 10.4 with width 5.4 covers [10, 15), although the
// right edge lies at 15.8. A negative start loses its outside part: x -3 with width 10 gives [0,
// 7).
PixelSpan clipped(const Rectangle& r, int width, int height) {
    const int x = toPixel(r.x), y = toPixel(r.y);
    return {std::max(x, 0), std::max(y, 0), std::min(x + toPixel(r.width), width),
            std::min(y + toPixel(r.height), height)};
}

// Takes ownership of the loaded surface and frees it on every path; null, from a failed decode,
// gives null.
std::shared_ptr<BitmapData> fromSurface(SDL_Surface* loaded) {
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    std::shared_ptr<BitmapData> image;
    // Checked again on the decoded size, because unfilled() would clamp a larger one and the copy
    // below would then write past the array.
    if (argb->w <= MAX_SIDE && argb->h <= MAX_SIDE && SDL_LockSurface(argb) == 0) {
        image = BitmapData::unfilled(argb->w, argb->h);
        uint32_t* out = image->writablePixels();
        // Copied row by row, since a surface's pitch may be larger than its width times 4.
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(out + size_t(y) * argb->w,
                        static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch, size_t(argb->w) * 4);
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    return image;
}

// The size is checked from the header first: a few bytes can claim billions of pixels, and the
// decoders allocate for the claim before reading any pixel.
std::shared_ptr<BitmapData> decode(std::span<const uint8_t> bytes) {
    const std::optional<ImageHeader> header = ImageHeader::read(bytes);
    if (!header || header->width == 0 || header->height == 0 || header->width > uint32_t(MAX_SIDE) ||
        header->height > uint32_t(MAX_SIDE) || bytes.size() > size_t(INT32_MAX))
        return nullptr;
    // Set up once before any decode, so images may decode on several threads at a time.
    [[maybe_unused]] static const int decoders = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // The length fits an int thanks to the check above. The stream reads from bytes in place, and
    // the 1 passed to the loader makes it close the stream, also on failure.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return stream ? fromSurface(IMG_LoadTyped_RW(stream, 1, header->typeName())) : nullptr;
}

} // namespace

// Sides are clamped to 0..MAX_SIDE, so a negative size gives an empty image.
BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fill)
    : _width(std::clamp(width, 0, MAX_SIDE)), _height(std::clamp(height, 0, MAX_SIDE)),
      _transparent(transparent) {
    _pixels.assign(size_t(_width) * _height, fill | _opaqueBits());
    _changed();
}

// Does not apply the opaque bits, so whoever creates an image this way must write every pixel,
// with full alpha if the image is opaque.
BitmapData::BitmapData(int width, int height, bool transparent, Unfilled)
    : _width(std::clamp(width, 0, MAX_SIDE)), _height(std::clamp(height, 0, MAX_SIDE)),
      _transparent(transparent) {
    _pixels.resize(size_t(_width) * _height);
    _changed();
}

std::shared_ptr<BitmapData> BitmapData::unfilled(int width, int height, bool transparent) {
    return std::shared_ptr<BitmapData>(new BitmapData(width, height, transparent, Unfilled{}));
}

std::shared_ptr<BitmapData> BitmapData::loadPNG(const std::string& path) {
    const std::optional<std::string> bytes = WholeFile::read(path);
    if (!bytes) return nullptr;
    return decode({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
}

std::shared_ptr<BitmapData> BitmapData::loadImage(const std::vector<uint8_t>& bytes) {
    return decode(bytes);
}

bool BitmapData::savePNG(const std::string& path) const {
    if (_pixels.empty()) return false;
    // The surface only borrows the pixels: nothing is copied, and freeing it leaves the array
    // alone. The const_cast is there because SDL takes a non-const pointer, while saving only
    // reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(_pixels.data()), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

// The version changes when the pointer is handed out, not when pixels are written. Fetch the
// pointer anew for each round of edits, and do not keep it across dispose().
uint32_t* BitmapData::writablePixels() {
    _changed();
    return _pixels.empty() ? nullptr : _pixels.data();
}

void BitmapData::_changed() {
    _version = ++lastVersion;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return _pixels[size_t(y) * _width + x];
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[size_t(y) * _width + x] = argb | _opaqueBits();
    _changed();
}

// Replaces pixels, alpha included, rather than blending over them.
void BitmapData::fillRect(const Rectangle& area, uint32_t argb) {
    const PixelSpan s = clipped(area, _width, _height);
    if (s.empty()) return;
    for (int y = s.y0; y < s.y1; ++y) {
        uint32_t* row = &_pixels[size_t(y) * _width];
        std::fill(row + s.x0, row + s.x1, argb | _opaqueBits());
    }
    _changed();
}

void BitmapData::copyPixels(const BitmapData& src, const Rectangle& srcRect, const Point& dest,
                            bool mergeAlpha) {
    if (&src == this) { // overlapping rows of one image must be read before they are overwritten
        // The clone is a different object, so this recurses only once, and it lives until the
        // inner call returns.
        copyPixels(*clone(), srcRect, dest, mergeAlpha);
        return;
    }
    // Where srcRect's origin lands in this image; clipping the source keeps that offset.
    const int offsetX = toPixel(dest.x) - toPixel(srcRect.x), offsetY = toPixel(dest.y) - toPixel(srcRect.y);
    PixelSpan s = clipped(srcRect, src._width, src._height);
    // Limits the source span to what lands inside this image. With srcRect.x 10 and dest.x -5 the
    // offset is -15, so copying starts at source column 15, which lands on column 0.
    s = {std::max(s.x0, -offsetX), std::max(s.y0, -offsetY), std::min(s.x1, _width - offsetX),
         std::min(s.y1, _height - offsetY)};
    if (s.empty()) return;
    const int n = s.x1 - s.x0;
    for (int y = s.y0; y < s.y1; ++y) {
        const uint32_t* from = &src._pixels[size_t(y) * src._width + s.x0];
        uint32_t* to = &_pixels[size_t(y + offsetY) * _width + s.x0 + offsetX];
        if (mergeAlpha) {
            AffineDraw::blendRow(from, to, n, nullptr, _opaqueBits());
        } else if (_transparent) {
            std::memcpy(to, from, size_t(n) * 4);
        } else {
            // An opaque image takes the colour of a translucent pixel as it stands and only raises
            // its alpha; nothing is mixed with the old pixel.
            std::transform(from, from + n, to, [](uint32_t p) { return p | 0xFF000000u; });
        }
    }
    _changed();
}

void BitmapData::draw(const BitmapData& src, const Matrix& matrix, const ColorTransform* colors,
                      bool smoothing, const Rectangle* clip) {
    if (_pixels.empty() || src._pixels.empty()) return;
    if (&src == this) { // drawing an image onto itself samples the picture as it was before
        draw(*clone(), matrix, colors, smoothing, clip);
        return;
    }
    PixelSpan s{0, 0, _width, _height};
    if (clip) {
        s = clipped(*clip, _width, _height);
        if (s.empty()) return;
    }
    // Built only when the transform changes something; otherwise AffineDraw gets null and copies
    // colours unchanged.
    std::optional<ColorTables> tables;
    if (colors && !colors->isIdentity()) tables.emplace(*colors);
    AffineDraw::Target target{_pixels.data(), _width, s.x0, s.y0, s.x1, s.y1, _opaqueBits()};
    AffineDraw::Source source{src._pixels.data(), src._width, src._height};
    if (AffineDraw::draw(source, target, matrix, tables ? &*tables : nullptr, smoothing)) _changed();
}

void BitmapData::colorTransform(const Rectangle& area, const ColorTransform& transform) {
    const PixelSpan s = clipped(area, _width, _height);
    // An identity transform leaves the version alone too, so the image does not count as changed.
    if (s.empty() || transform.isIdentity()) return;
    const ColorTables tables(transform);
    for (int y = s.y0; y < s.y1; ++y) {
        uint32_t* row = &_pixels[size_t(y) * _width];
        for (int x = s.x0; x < s.x1; ++x)
            row[x] = tables.apply(row[x]) | _opaqueBits();
    }
    _changed();
}

void BitmapData::tint(uint32_t rgb, double amount) {
    colorTransform(rect(), ColorTransform::tint(rgb, amount));
}

void BitmapData::applyFilter(const Filter& filter) {
    if (_pixels.empty()) return;
    FilterProcessor::apply(filter, _pixels.data(), _width, _height);
    // The filter works on the raw pixels and knows nothing of _transparent, so full alpha is
    // restored afterwards.
    if (!_transparent)
        for (uint32_t& p : _pixels)
            p |= 0xFF000000u;
    _changed();
}

// The copy gets a version of its own, not that of its source.
std::shared_ptr<BitmapData> BitmapData::clone() const {
    auto copy = unfilled(_width, _height, _transparent);
    copy->_pixels = _pixels;
    return copy;
}

// Builds an image by asking map, for each output pixel, which source pixel to take. Going from
// output to source writes every pixel exactly once, in memory order. The coordinates are not
// checked, so map must stay inside the source.
template <typename Map>
std::shared_ptr<BitmapData> BitmapData::_remapped(int width, int height, Map map) const {
    auto out = unfilled(width, height, _transparent);
    uint32_t* to = out->_pixels.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto [sx, sy] = map(x, y);
            *to++ = _pixels[size_t(sy) * _width + sx];
        }
    return out;
}

std::shared_ptr<BitmapData> BitmapData::flippedX() const {
    auto out = clone();
    for (int y = 0; y < _height; ++y) {
        uint32_t* row = &out->_pixels[size_t(y) * _width];
        std::reverse(row, row + _width);
    }
    return out;
}

std::shared_ptr<BitmapData> BitmapData::flippedY() const {
    auto out = unfilled(_width, _height, _transparent);
    for (int y = 0; y < _height; ++y)
        std::memcpy(&out->_pixels[size_t(_height - 1 - y) * _width], &_pixels[size_t(y) * _width],
                    size_t(_width) * 4);
    return out;
}

// Swaps rows and columns: a 3x2 image becomes 2x3, and output (1, 2) comes from source (2, 1).
std::shared_ptr<BitmapData> BitmapData::flippedDiagonal() const {
    return _remapped(_height, _width, [](int x, int y) { return std::pair{y, x}; });
}

// Positive turns go clockwise. In a 3x2 image turned once, output (0, 0) comes from source (0, 1),
// the bottom left corner.
std::shared_ptr<BitmapData> BitmapData::rotated(int quarterTurns) const {
    const int w = _width, h = _height;
    // Brings negative counts into 0..3 as well: -1 becomes 3, one turn counter-clockwise.
    switch (((quarterTurns % 4) + 4) % 4) {
    case 1:
        return _remapped(h, w, [h](int x, int y) { return std::pair{y, h - 1 - x}; });
    case 2:
        return _remapped(w, h, [w, h](int x, int y) { return std::pair{w - 1 - x, h - 1 - y}; });
    case 3:
        return _remapped(h, w, [w](int x, int y) { return std::pair{w - 1 - y, x}; });
    default:
        return clone();
    }
}

// The object stays usable as an empty image: reads return 0 and edits find nothing to change.
// clear() alone would keep the memory reserved, hence shrink_to_fit().
void BitmapData::dispose() {
    _pixels.clear();
    _pixels.shrink_to_fit();
    _width = _height = 0;
    _changed();
}

} // namespace platform
