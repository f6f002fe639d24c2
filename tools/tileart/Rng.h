#pragma once

#include "platform/SplitMix64.h"

#include <cstdint>

namespace tileart {

// Deterministic cosmetic randomness: the same seed draws the same art on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : _state(seed) {}
    // A generator for one purpose, independent of how much the parent has drawn.
    static Rng of(uint64_t seed, uint64_t a, uint64_t b = 0) {
        return Rng(seed * 0x9E3779B97F4A7C15ull ^ (a + 1) * 0xC2B2AE3D27D4EB4Full ^
                   (b + 7) * 0x165667B19E3779F9ull);
    }

    uint64_t next() { return platform::splitMix64(_state); }
    double uniform() { return platform::unitFromBits(next()); } // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return int(uniform() * n); }
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t _state;
};

} // namespace tileart
