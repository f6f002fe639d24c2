#include "platform/ColorTables.h"

namespace platform {

ColorTables::ColorTables(const ColorTransform& transform) {
    for (uint32_t v = 0; v < 256; ++v) {
        // One pixel holding v in every channel gives every table's entry v.
        const uint32_t out = transform.apply(v * 0x01010101u);
        _alpha[v] = uint8_t(out >> 24);
        _red[v] = uint8_t(out >> 16);
        _green[v] = uint8_t(out >> 8);
        _blue[v] = uint8_t(out);
    }
}

} // namespace platform
