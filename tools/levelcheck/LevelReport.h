#pragma once

#include "levelcheck/Ablation.h"
#include "levelcheck/LevelSearch.h"
#include "puffet/base/PuffetPlaybackRecording.h"

#include <optional>
#include <string>

namespace levelcheck {

// A level map as the checker takes it: its name (the file's stem), its index in its world from the
// name "world<W>_level<NN>" (0 for other names), its size and its object count.
struct LevelFile {
    std::string path, name, text;
    int index = 0;
    int width = 0, height = 0, objects = 0;

    // nullopt when the file cannot be read or is no map; `error` then says why.
    static std::optional<LevelFile> read(const std::string& path, std::string* error = nullptr);
    // The level with the ablations applied to its map (its object count is the ablated map's).
    LevelFile ablated(const std::vector<Ablation>& ablations) const;
    // How a session plays this level: its name and index, no art.
    LevelSession::Options sessionOptions() const;
};

// One row of the checker's table.
std::string reportHeader();
std::string reportRow(const LevelFile& level, const SearchResult& result);

// Plays the keys in a fresh world and returns the recording of the run when it ends in the win.
std::optional<puffet::PuffetPlaybackRecording> recordSolution(const LevelFile& level,
                                                              const std::vector<int>& keys);

// Draws the level as it stands after its play-in, with the pack's art from the build's data folder,
// over the forest's sky, into a PNG of the map's size. False when it cannot be drawn or written.
bool renderPreview(const LevelFile& level, const std::string& pngPath);

} // namespace levelcheck
