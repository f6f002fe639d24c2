/*
 * Turns uniform draws into indices, numbers, letters and colours. Index choices go through pick,
 * while numeric ones scale a draw by a range's width. Callers pass the generator in, so no state
 * is kept here.
 */
#include "zarn2D/math/Random.h"

#include "zarn2D/math/Range.h"

#include <algorithm>
#include <cmath>

namespace zarn {

// The min keeps the index in bounds if the product rounds up to count. A count of 0 still yields
// 0, which indexes nothing, so fromArray and shuffleArray test for an empty list first.
size_t Random::pick(platform::Random& rng, size_t count) {
    return std::min(count - 1, static_cast<size_t>(rng.next() * static_cast<double>(count)));
}

double Random::withinRange(platform::Random& rng, const Range& range) {
    return range.lowerLimit + rng.next() * range.value();
}

double Random::around(platform::Random& rng, double base, const Range& range) {
    return base + withinRange(rng, range);
}

bool Random::randBool(platform::Random& rng) {
    return rng.next() < 0.5;
}

std::string Random::randLetter(platform::Random& rng, const std::vector<std::string>& extra) {
    const size_t i = pick(rng, 26 + extra.size());
    if (i < 26) return std::string(1, static_cast<char>('a' + i));
    return extra[i - 26];
}

std::string Random::randString(platform::Random& rng, double length, const std::vector<std::string>& extra) {
    std::string text;
    // A fractional length rounds up: 2.5 gives three entries. Zero or less gives an empty string.
    for (int count = 0; count < length; ++count)
        text += randLetter(rng, extra);
    return text;
}

uint32_t Random::randColorHex(platform::Random& rng) {
    uint32_t color = 0;
    for (int channel = 0; channel < 3; ++channel)
        color = (color << 8) | static_cast<uint32_t>(std::floor(rng.next() * 256));
    return color;
}

uint32_t Random::randColorHex32(platform::Random& rng, int alpha) {
    // The colour fills only the low 24 bits, so the addition cannot carry into alpha; 55 becomes a
    // top byte of 0x37.
    return randColorHex(rng) + (static_cast<uint32_t>(alpha) << 24);
}

uint32_t Random::colorVariation(platform::Random& rng, uint32_t color, const Range& range) {
    const Range channelRange(0, 255);
    uint32_t result = 0;
    // Each channel takes its own draw and is capped before the shift, so it cannot spill into its
    // neighbour: 240 moved by 20 stays at 255.
    for (int shift : {16, 8, 0}) {
        const double channel = static_cast<double>((color >> shift) & 0xFF);
        const double moved = channelRange.cap(around(rng, channel, range));
        result |= static_cast<uint32_t>(moved) << shift;
    }
    return result;
}

} // namespace zarn
