#include "levelcheck/PlaybackRecording.h"

#include "levelcheck/LevelSession.h"
#include "puffet/Tracking.h"

#include <algorithm>
#include <array>

namespace levelcheck {

namespace {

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

std::string recordingText(const puffet::PuffetPlaybackRecording& recording) {
    return "name: " + recording.name + "\nmoves: " + recording.moves + "\ntimes: " + recording.times + "\n";
}

puffet::PuffetPlaybackRecording recordingFromLog(const std::string& levelName) {
    return {levelName, withoutTrailingComma(puffet::Tracking::keyLog),
            withoutTrailingComma(puffet::Tracking::timeLog)};
}

std::optional<int> keyForEntry(const std::string& entry, int currentGravity) {
    const int code = puffet::PuffetPlaybackRecording::keyCode(entry);
    if (code == 0) return std::nullopt;
    const int turns = std::max(0, indexOf(GRAVITY, currentGravity));
    if (const int target = indexOf(GRAVITY, code); target >= 0) return GRAVITY[(target - turns + 4) % 4];
    // The router moves a screen arrow `turns` places along the cycle; go back as many.
    return ARROWS[(indexOf(ARROWS, code) - turns + 4) % 4];
}

} // namespace levelcheck
