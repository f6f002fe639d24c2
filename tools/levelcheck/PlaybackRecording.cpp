#include "levelcheck/PlaybackRecording.h"

#include "levelcheck/LevelSession.h"
#include "puffet/Tracking.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace levelcheck {

namespace {

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ','))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string withoutTrailingComma(std::string text) {
    if (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

// Gravity as quarter turns from S, the way the key router numbers them: S, A, W, D.
constexpr std::array<int, 4> GRAVITY = {KEY_S, KEY_A, KEY_W, KEY_D};
// Level arrows along the cycle that a quarter turn of gravity shifts them by.
constexpr std::array<int, 4> ARROWS = {UP, RIGHT, DOWN, LEFT};

int indexOf(const std::array<int, 4>& table, int value) {
    const auto found = std::find(table.begin(), table.end(), value);
    return found == table.end() ? -1 : int(found - table.begin());
}

} // namespace

std::string PlaybackRecording::text() const {
    return "name: " + name + "\nmoves: " + moves + "\ntimes: " + times + "\n";
}

std::optional<PlaybackRecording> PlaybackRecording::parse(const std::string& text) {
    PlaybackRecording recording;
    std::istringstream in(text);
    std::string line;
    int fields = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) return std::nullopt;
        const std::string key = line.substr(0, colon), value = line.substr(colon + 2);
        if (key == "name")
            recording.name = value;
        else if (key == "moves")
            recording.moves = value;
        else if (key == "times")
            recording.times = value;
        else
            return std::nullopt;
        ++fields;
    }
    if (fields != 3 || recording.name.empty()) return std::nullopt;
    const auto moves = split(recording.moves);
    if (moves.size() != split(recording.times).size()) return std::nullopt;
    for (const auto& move : moves)
        if (!keyFromName(move)) return std::nullopt;
    return recording;
}

PlaybackRecording PlaybackRecording::fromSession(const std::string& levelName) {
    return {levelName, withoutTrailingComma(puffet::Tracking::keyLog),
            withoutTrailingComma(puffet::Tracking::timeLog)};
}

std::vector<std::string> PlaybackRecording::entries() const {
    return split(moves);
}

std::optional<int> keyForEntry(const std::string& entry, int currentGravity) {
    const auto code = keyFromName(entry);
    if (!code) return std::nullopt;
    const int turns = std::max(0, indexOf(GRAVITY, currentGravity));
    if (const int target = indexOf(GRAVITY, *code); target >= 0) return GRAVITY[(target - turns + 4) % 4];
    // The router moves a screen arrow `turns` places along the cycle; go back as many.
    return ARROWS[(indexOf(ARROWS, *code) - turns + 4) % 4];
}

} // namespace levelcheck
