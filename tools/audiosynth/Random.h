#pragma once

#include <cstdint>

namespace audiosynth {

// splitmix64: the same numbers on every machine and standard library, so renders are reproducible.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t nextU64() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double next() { return double(nextU64() >> 11) * 0x1.0p-53; }
    // Uniform in [-1, 1).
    double bipolar() { return next() * 2.0 - 1.0; }

private:
    uint64_t state_;
};

} // namespace audiosynth
