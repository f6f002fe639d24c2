#pragma once

#include "platform/Random.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarn {

class Range;

// Operations over a uniform generator. The stream is always the caller's choice: gameplay draws and
// cosmetic draws must never share one.
class Random {
public:
    static double withinRange(platform::Random& rng, const Range& range);
    static double around(platform::Random& rng, double base, const Range& range);
    static bool randBool(platform::Random& rng);
    // One of "a" to "z" or of the extra entries, uniformly.
    static std::string randLetter(platform::Random& rng, const std::vector<std::string>& extra = {});
    static std::string randString(platform::Random& rng, double length = 10,
                                  const std::vector<std::string>& extra = {});
    static uint32_t randColorHex(platform::Random& rng);
    static uint32_t randColorHex32(platform::Random& rng, int alpha = 55);
    static uint32_t colorVariation(platform::Random& rng, uint32_t color, const Range& range);

    // The entry at floor(r * size), or nullptr for an empty list.
    template <class T> static const T* fromArray(platform::Random& rng, const std::vector<T>& list) {
        if (list.empty()) return nullptr;
        return &list[pick(rng, list.size())];
    }

    // The entries in random order; the given list is left empty.
    template <class T> static std::vector<T> shuffleArray(platform::Random& rng, std::vector<T>& list) {
        std::vector<T> result;
        result.reserve(list.size());
        while (!list.empty()) {
            const size_t i = pick(rng, list.size());
            result.push_back(std::move(list[i]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return result;
    }

private:
    static size_t pick(platform::Random& rng, size_t count);
};

} // namespace zarn
