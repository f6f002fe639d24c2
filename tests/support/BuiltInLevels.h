/*
 * Loads the .tmx maps of the assets/levels folder, and the recordings in its solutions subfolder,
 * for tests. Each call reads from disk again, and no result is kept. A map or recording asked for
 * singly that can't be read is reported as a non-fatal test failure and replaced by an empty
 * value, so the calling test runs on.
 */
#pragma once

#include "support/TextFile.h"
#include "levelcheck/LevelReport.h"
#include "puffet/base/PuffetPlaybackRecording.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The game's own level maps and their recordings, as the level tests read them.
namespace builtin_levels {

inline const std::filesystem::path LEVELS =
    std::filesystem::path(QUENDLE_FIXTURE_DIR) / "../../assets/levels";

// A map that can't be read is left out without a failure; named() is the one that reports it.
inline std::vector<levelcheck::LevelFile> all() {
    std::vector<levelcheck::LevelFile> levels;
    for (const auto& entry : std::filesystem::directory_iterator(LEVELS))
        if (entry.path().extension() == ".tmx")
            if (auto level = levelcheck::LevelFile::read(entry.path().string()))
                levels.push_back(std::move(*level));
    // Directory iteration has no set order, so the sort keeps lists the same between runs.
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return levels;
}

inline std::vector<std::string> names() {
    std::vector<std::string> names;
    for (const auto& level : all())
        names.push_back(level.name);
    return names;
}

inline levelcheck::LevelFile named(const std::string& name) {
    auto level = levelcheck::LevelFile::read((LEVELS / (name + ".tmx")).string());
    if (!level) ADD_FAILURE() << "cannot read " << name;
    return level.value_or(levelcheck::LevelFile{});
}

// The level's recording as the attract show reads it.
inline puffet::PuffetPlaybackRecording recordingOf(const levelcheck::LevelFile& level) {
    const auto recording = puffet::PuffetPlaybackRecording::parse(
        readTextFile(LEVELS / "solutions" / (level.name + ".txt")));
    if (!recording) ADD_FAILURE() << level.name << " has no readable recording";
    return recording.value_or(puffet::PuffetPlaybackRecording{"", "", ""});
}

} // namespace builtin_levels
