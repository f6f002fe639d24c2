#pragma once

#include "platform/ColorTransform.h"
#include "platform/Filter.h"
#include "platform/Matrix.h"
#include "platform/Point.h"
#include "platform/Rectangle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A CPU image: width x height pixels, row-major, one uint32_t 0xAARRGGBB per pixel, straight (not
// premultiplied) alpha. Rectangles and points are rounded to whole pixels and clipped to the images;
// whatever falls outside is skipped. An opaque image (transparent = false) keeps every alpha at 0xFF.
// Every pixel change gives the image a new version() so a renderer re-uploads only then.
// Images are shared through std::shared_ptr and copied with clone().
class BitmapData {
public:
    // The longest side an image may have: larger images are refused when loading and cut down when made.
    static constexpr int MAX_SIDE = 8192;

    BitmapData(int width, int height, bool transparent = true, uint32_t fill = 0);
    // An image whose pixels are left unset, for a caller that writes every one of them (an opaque
    // image's alphas at 0xFF) before anything reads it: a picture painted whole is then written once.
    static std::shared_ptr<BitmapData> unfilled(int width, int height, bool transparent = true);
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    // PNG, JPEG or GIF of at most 8192 pixels a side; nullptr when the file or bytes cannot be read or
    // decoded, or claim a larger size (refused from the header, before any decoding).
    static std::shared_ptr<BitmapData> loadPNG(const std::string& path);
    static std::shared_ptr<BitmapData> loadImage(const std::vector<uint8_t>& bytes);
    // Writes a PNG with alpha; false on failure.
    bool savePNG(const std::string& path) const;

    int width() const { return _width; }
    int height() const { return _height; }
    bool transparent() const { return _transparent; }
    Rectangle rect() const { return {0, 0, double(_width), double(_height)}; }
    // Rows of width() pixels, nullptr once disposed.
    const uint32_t* pixels() const { return _pixels.empty() ? nullptr : _pixels.data(); }
    // For bulk writes by the caller; counts as a change (call it again for a later batch of writes).
    uint32_t* writablePixels();
    // Distinct for every state of every image in this process: a renderer caches by (image, version).
    uint64_t version() const { return _version; }

    uint32_t getPixel32(int x, int y) const; // 0 outside the image
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const Rectangle& area, uint32_t argb);
    // Copies srcRect of src to dest; the part of srcRect outside src copies nothing and keeps its offset.
    // mergeAlpha blends source over destination; otherwise the pixels are replaced.
    void copyPixels(const BitmapData& src, const Rectangle& srcRect, const Point& dest,
                    bool mergeAlpha = false);
    // Draws src through `matrix` (source pixel space to this image's), source over destination, its colours
    // first changed by `colors`. smoothing samples bilinearly (edges clamped), otherwise the nearest pixel.
    // clip limits the change to a rectangle of this image.
    void draw(const BitmapData& src, const Matrix& matrix, const ColorTransform* colors = nullptr,
              bool smoothing = false, const Rectangle* clip = nullptr);
    void colorTransform(const Rectangle& area, const ColorTransform& transform);
    // Bakes a tint into the whole image (see ColorTransform::tint).
    void tint(uint32_t rgb, double amount);
    // In place over the whole image; what lies outside the image counts as transparent.
    void applyFilter(const Filter& filter);

    // New images; the input stays as it is.
    std::shared_ptr<BitmapData> clone() const;
    std::shared_ptr<BitmapData> flippedX() const;        // mirrored left to right
    std::shared_ptr<BitmapData> flippedY() const;        // mirrored top to bottom
    std::shared_ptr<BitmapData> flippedDiagonal() const; // x and y swapped (height x width)
    // Turned clockwise by quarterTurns * 90 degrees (negative turns counter-clockwise).
    std::shared_ptr<BitmapData> rotated(int quarterTurns) const;

    // Frees the pixels; the image is then 0 x 0 and every operation on it does nothing.
    void dispose();

private:
    // Leaves new elements unset where std::vector's own allocator would zero them.
    template <typename T> struct UnsetAllocator : std::allocator<T> {
        template <typename U> struct rebind { using other = UnsetAllocator<U>; };
        UnsetAllocator() = default;
        template <typename U> UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
        template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <typename U, typename... Args> void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    struct Unfilled {};
    BitmapData(int width, int height, bool transparent, Unfilled);

    void _changed();
    uint32_t _opaqueBits() const { return _transparent ? 0u : 0xFF000000u; }
    // A new image of the given size whose pixel (x, y) is this image's pixel at map(x, y).
    template <typename Map> std::shared_ptr<BitmapData> _remapped(int width, int height, Map map) const;

    int _width = 0, _height = 0;
    bool _transparent = true;
    std::vector<uint32_t, UnsetAllocator<uint32_t>> _pixels;
    uint64_t _version = 0;
};

} // namespace platform
