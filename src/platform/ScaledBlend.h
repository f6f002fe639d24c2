#pragma once

// A scaled copy of an image with transparency blended onto a 32-bit target, pixel for pixel as SDL 2.26's
// software renderer draws a textured rectangle to nearest pixels, but on several cores.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform::scaledblend {

// A rectangle as SDL keeps one: a corner and a size.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const Rect&) const = default;
    // The part both cover; empty() when they do not meet.
    Rect intersection(const Rect& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
};

// What an image's pixel (0xAARRGGBB, straight alpha) becomes before it is drawn: alpha through the table.
struct Source {
    const uint32_t* pixels = nullptr;
    int stride = 0, width = 0, height = 0;
    const uint8_t* alpha = nullptr; // 256 entries
};

struct Target {
    uint32_t* pixels = nullptr;
    int stride = 0, width = 0, height = 0;
    bool hasAlpha = false; // 0xAARRGGBB, or 0x00RRGGBB
    Rect clip;             // within the target
};

// Where SDL's scaled blit lands and which source pixels it steps over.
struct Plan {
    Rect source, dest; // stepped from the one to the other, 16.16 fixed point, from the pixel centres
    Rect shown;        // the part of `dest` drawn
    // The copy reaches beyond the target: SDL scales it whole into an image of its own first and
    // blends that one to one, with other arithmetic than its scaled blend.
    bool throughCopy = false;
};

// How SDL draws `source` (within the image) over `dest` on the target.
Plan plan(const Rect& source, const Rect& dest, int imageWidth, int imageHeight, const Target& target);

// Draws the plan's shown part.
void draw(const Plan& plan, const Source& source, const Target& target);

// Runs `rows(top, bottom)` over bands of the rows 0 .. height - 1, on up to `cores` cores when the
// `pixels` they draw are many.
void inBands(int height, double pixels, const std::function<void(int top, int bottom)>& rows, size_t cores);

} // namespace platform::scaledblend
