#pragma once

#include <cstdint>

namespace platform {

// Seedable pseudo-random generator (xoshiro256**, seeded through splitmix64).
// Its own arithmetic only, so a seed gives the same sequence on every platform and standard library.
class Random {
public:
    explicit Random(uint64_t seed);

    void seed(uint64_t seed);

    uint64_t nextU64();
    // Uniform in [0, 1), from the top 53 bits of one draw.
    double next();
    // Uniform in [0, n) without modulo bias; 0 when n <= 0.
    int nextInt(int n);

    // Gameplay draws: the game reseeds it per level so a level plays the same every time.
    static Random& gameplay();
    // Effects only (shake, dots, idle poses, sound picks): seeded from the OS at start-up.
    static Random& cosmetic();

private:
    uint64_t _state[4];
};

} // namespace platform
