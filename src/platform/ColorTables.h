#pragma once

#include "platform/ColorTransform.h"

#include <array>
#include <cstdint>

namespace platform {

// A ColorTransform as four 256-entry lookup tables, for applying it to many pixels.
class ColorTables {
public:
    explicit ColorTables(const ColorTransform& transform);

    uint32_t apply(uint32_t argb) const {
        return uint32_t(_alpha[argb >> 24]) << 24 | uint32_t(_red[(argb >> 16) & 0xFF]) << 16 |
               uint32_t(_green[(argb >> 8) & 0xFF]) << 8 | _blue[argb & 0xFF];
    }

private:
    std::array<uint8_t, 256> _alpha, _red, _green, _blue;
};

} // namespace platform
