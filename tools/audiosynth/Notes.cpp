/*
 * Converts note and key names to numbers and tests notes against a key. Both parsers share
 * pitchClass(), which reports how many characters it used so that each can judge the rest of the
 * name.
 */
#include "Notes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace audiosynth {
namespace {

// Not wrapped to 0..11: Cb gives -1 and B# gives 12, and the callers deal with that.
std::optional<int> pitchClass(const std::string& name, size_t& used) {
    static const std::map<char, int> LETTERS = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.empty() || !LETTERS.contains(name[0])) return std::nullopt;
    int pc = LETTERS.at(name[0]);
    used = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        pc += name[1] == '#' ? 1 : -1;
        used = 2;
    }
    return pc;
}

} // namespace

std::optional<int> noteNumber(const std::string& name) {
    size_t used = 0;
    auto pc = pitchClass(name, used);
    if (!pc || used >= name.size()) return std::nullopt;
    std::string octave = name.substr(used);
    if (!std::all_of(octave.begin(), octave.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The unwrapped pitch class lands in the right octave: Cb4 is 60 - 1 = 59 and B#3 is 48 + 12 =
    // 60.
    return (std::stoi(octave) + 1) * 12 + *pc;
}

double noteFrequency(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

bool Key::contains(int note) const {
    // The remainder of a negative number is negative in C++, so 12 is added: note 0 with root 7
    // gives -7, then 5.
    int pc = ((note - root) % 12 + 12) % 12;
    return std::find(degrees.begin(), degrees.end(), pc) != degrees.end();
}

std::optional<Key> parseKey(const std::string& root, const std::string& mode) {
    static const std::map<std::string, std::vector<int>> MODES = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},    {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}},   {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
        {"lydian", {0, 2, 4, 6, 7, 9, 11}},   {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"harmonic", {0, 2, 3, 5, 7, 8, 11}}, {"phrygian-dominant", {0, 1, 4, 5, 7, 8, 10}},
        {"pentatonic", {0, 2, 4, 7, 9}},      {"minor-pentatonic", {0, 3, 5, 7, 10}}};
    size_t used = 0;
    auto pc = pitchClass(root, used);
    auto it = MODES.find(mode);
    // The root must be used up entirely, so 'C4' is refused here.
    if (!pc || used != root.size() || it == MODES.end()) return std::nullopt;
    return Key{(*pc + 12) % 12, it->second};
}

} // namespace audiosynth
