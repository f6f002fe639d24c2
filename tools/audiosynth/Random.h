#pragma once

#include "platform/SplitMix64.h"

#include <cstdint>

namespace audiosynth {

// The same numbers on every machine and standard library, so renders are reproducible.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t nextU64() { return platform::splitMix64(state_); }
    // Uniform in [0, 1).
    double next() { return platform::unitFromBits(nextU64()); }
    // Uniform in [-1, 1).
    double bipolar() { return next() * 2.0 - 1.0; }

private:
    uint64_t state_;
};

} // namespace audiosynth
