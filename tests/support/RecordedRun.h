#pragma once

#include "platform/Runtime.h"
#include "puffet/base/PuffetPlaybackRecording.h"
#include "support/TextFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// A built-in level's recorded solution keyed in as a player would: the first entry at once, each
// further one after the time between the two recorded entries.
inline void keyInRecordedRun(platform::Runtime& runtime, const std::string& levelName) {
    const auto recording = puffet::PuffetPlaybackRecording::parse(readTextFile(
        std::filesystem::path(QUENDLE_FIXTURE_DIR) / "../../assets/levels/solutions" / (levelName + ".txt")));
    ASSERT_TRUE(recording) << levelName << " has no readable recording";
    const auto moves = puffet::PuffetPlaybackRecording::split(recording->moves);
    const auto times = puffet::PuffetPlaybackRecording::split(recording->times);
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i > 0) runtime.advance(std::stoll(times[i]) - std::stoll(times[i - 1]));
        const int key = puffet::PuffetPlaybackRecording::keyCode(moves[i]);
        runtime.injectKeyDown(key);
        runtime.step();
        runtime.injectKeyUp(key);
    }
}
