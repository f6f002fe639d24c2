#pragma once

#include "platform/ColorTables.h"
#include "platform/Matrix.h"

#include <cstdint>

namespace platform {

// The pixel loops behind BitmapData::draw and its blending copies: fixed-point stepping, no per-pixel calls
// through pointers.
class AffineDraw {
public:
    struct Source {
        const uint32_t* pixels;
        int width, height;
    };
    struct Target {
        uint32_t* pixels;
        int width;
        int x0, y0, x1, y1;  // the area that may change: [x0, x1) x [y0, y1)
        uint32_t opaqueBits; // ORed into every written pixel (0xFF000000 for opaque images)
        bool blank =
            false; // the area holds only transparent pixels: what lands there is written, not blended
    };

    // Source over destination for n pixels, each source pixel first changed by colors when given.
    static void blendRow(const uint32_t* src, uint32_t* dst, int n, const ColorTables* colors,
                         uint32_t opaqueBits);
    // A destination pixel is covered when its centre maps inside the source. Returns whether any pixel
    // could have changed.
    static bool draw(const Source& source, const Target& target, const Matrix& matrix,
                     const ColorTables* colors, bool smoothing);
};

} // namespace platform
