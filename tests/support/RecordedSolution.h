#pragma once

#include "levelcheck/PlaybackRecording.h"
#include "platform/Runtime.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetPlaybackRecording.h"
#include "support/TextFile.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A built-in level's recorded solution as a player presses it: each key, and the wait before it since
// the key before (the first at once), so tests that win a level follow the level when it changes.
struct RecordedMove {
    int keyCode;
    int64_t waitMs;
};

inline std::vector<RecordedMove> recordedMoves(const std::string& level) {
    const auto recording = puffet::PuffetPlaybackRecording::parse(readTextFile(
        std::filesystem::path(QUENDLE_FIXTURE_DIR) / "../../assets/levels/solutions" / (level + ".txt")));
    if (!recording) throw std::runtime_error("no readable recording of " + level);
    const auto keys = puffet::PuffetPlaybackRecording::split(recording->moves);
    const auto times = puffet::PuffetPlaybackRecording::split(recording->times);
    if (keys.size() != times.size()) throw std::runtime_error("the recording of " + level + " is uneven");
    std::vector<RecordedMove> moves;
    for (size_t i = 0; i < keys.size(); ++i)
        moves.push_back({puffet::PuffetPlaybackRecording::keyCode(keys[i]),
                         i == 0 ? 0 : std::stoll(times[i]) - std::stoll(times[i - 1])});
    return moves;
}

// The level's recorded solution pressed on the runtime's keyboard, each key for one step: the key that
// makes the logged entry under the gravity of the moment, as a player would press it after turns.
inline void pressRecordedSolution(platform::Runtime& runtime, const std::string& level) {
    for (const auto& [entry, wait] : recordedMoves(level)) {
        runtime.advance(wait);
        const int key = levelcheck::keyForEntry(puffet::PuffetPlaybackRecording::entry(entry),
                                                puffet::PuffetKeyController::currentGravity)
                            .value_or(entry);
        runtime.injectKeyDown(key);
        runtime.step();
        runtime.injectKeyUp(key);
    }
}
