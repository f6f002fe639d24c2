#pragma once

#include <optional>
#include <string>
#include <vector>

namespace audiosynth {

// MIDI note number of a name such as "C4" (60), "F#3" or "Bb2"; nothing when it is no note name.
std::optional<int> noteNumber(const std::string& name);
double noteFrequency(double note); // A4 (69) = 440 Hz

// A key: its root and the pitch classes of its mode. A tune's notes must belong to it.
struct Key {
    int root = 0;
    std::vector<int> degrees{0, 2, 4, 5, 7, 9, 11};

    bool contains(int note) const;
};

// "F major", "D dorian", "A minor", ... ; nothing for an unknown root or mode.
std::optional<Key> parseKey(const std::string& root, const std::string& mode);

} // namespace audiosynth
