#pragma once

#include "puffet/base/PuffetPlaybackRecording.h"

#include <filesystem>
#include <vector>

namespace zarn {
class LevelPack;
}

namespace puffet {

class PlaybackHost;

// The recorded runs the attract show picks from: the level checker's solutions, built into the data
// folder's playback/ as "<level>.txt".
class PuffetPlaybackLibrary {
public:
    // The pick list: each readable recording in the folder whose level the pack lists in one of its
    // worlds, in level-name order. Recordings of levels the pack does not hold could not be shown.
    static inline std::vector<PuffetPlaybackRecording> playbacks;

    // Fills the pick list afresh; an unreadable recording is reported and left out.
    static void load(const std::filesystem::path& folder, const zarn::LevelPack& pack);

    // An entry of the pick list at a uniformly random index, from the cosmetic random stream (which
    // show plays changes nothing of play); nullptr while the list is empty.
    static const PuffetPlaybackRecording* getRandomPlayback();
    // Opens the show of a random pick; with an empty pick list it first loads the built recordings
    // of the first level pack, and when there are none it does nothing.
    static void doRandomPlayback(PlaybackHost& host);
};

} // namespace puffet
