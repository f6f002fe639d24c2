#pragma once

// A picture without transparency copied one to one, or one colour laid over a rectangle, faded by one
// alpha for all of it onto a 32-bit target: word for word as SDL 2.26's blitter with per-image alpha
// leaves it, but on several cores.

#include "platform/ScaledBlend.h"

#include <cstdint>
#include <optional>

namespace platform::scaledblend {

// Pixels 0xXXRRGGBB: their top byte is never looked at.
struct OpaqueImage {
    const uint32_t* pixels = nullptr;
    int stride = 0, width = 0, height = 0;
};

// Copies `source` (cut to the image) with its corner at (x, y), as far as the target's clip lets it:
// over the target's pixels, or over the word `under` as if the target held it everywhere.
void fadedCopy(const Rect& source, int x, int y, const OpaqueImage& image, uint8_t alpha,
               const Target& target, std::optional<uint32_t> under = std::nullopt);

// The word one pixel of `source` leaves over `under`.
uint32_t fadedWord(uint32_t source, uint32_t under, uint8_t alpha, bool targetAlpha);

// Lays `colour` (0xRRGGBB) over `area`, as far as the target's clip lets it.
void fadedFill(const Rect& area, uint32_t colour, uint8_t alpha, const Target& target);

} // namespace platform::scaledblend
