#pragma once

#include "platform/Filter.h"

#include <cstdint>

namespace platform {

// Applies a filter in place to width x height straight-alpha ARGB pixels. Everything outside the image
// counts as transparent; the image keeps its size, so what spreads past its edges is lost.
class FilterProcessor {
public:
    static void apply(const Filter& filter, uint32_t* pixels, int width, int height);
};

} // namespace platform
