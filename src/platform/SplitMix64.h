#pragma once

#include <cstdint>

namespace platform {

// One step of splitmix64: its own arithmetic only, so a seed gives the same numbers on every machine
// and standard library. Header-only, so the content tools share it without linking the platform.
inline uint64_t splitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A draw as a double uniform in [0, 1), from its top 53 bits.
inline double unitFromBits(uint64_t bits) {
    return double(bits >> 11) * 0x1.0p-53;
}

} // namespace platform
