#include "platform/Random.h"

#include "platform/SplitMix64.h"

#include <random>

namespace platform {

namespace {

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

uint64_t osSeed() {
    std::random_device device;
    return (uint64_t(device()) << 32) ^ uint64_t(device());
}

} // namespace

Random::Random(uint64_t seed) {
    this->seed(seed);
}

void Random::seed(uint64_t seed) {
    // splitmix64 never yields four zero words from one seed, so the state is always valid.
    for (uint64_t& word : _state)
        word = splitMix64(seed);
}

uint64_t Random::nextU64() {
    const uint64_t result = rotl(_state[1] * 5, 7) * 9;
    const uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = rotl(_state[3], 45);
    return result;
}

double Random::next() {
    return unitFromBits(nextU64());
}

int Random::nextInt(int n) {
    if (n <= 0) return 0;
    const uint64_t range = uint64_t(n);
    // Draws below 2^64 mod n would favour the low residues; redraw them.
    const uint64_t threshold = (0 - range) % range;
    uint64_t draw = nextU64();
    while (draw < threshold)
        draw = nextU64();
    return int(draw % range);
}

Random& Random::gameplay() {
    static Random stream(0);
    return stream;
}

Random& Random::cosmetic() {
    static Random stream(osSeed());
    return stream;
}

} // namespace platform
