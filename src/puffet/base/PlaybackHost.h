#pragma once

#include <string>

namespace puffet {

// What the attract show asks of the game's central controller. The controller implements it and
// hands itself to the playback library and to each playback stage it builds.
class PlaybackHost {
public:
    virtual ~PlaybackHost() = default;

    // Opens the show: the current pack's level `name` plays itself from the recorded moves and times
    // (key-log words and level-clock milliseconds, each joined by ",").
    virtual void showPlayback(const std::string& name, const std::string& moves,
                              const std::string& times) = 0;
    // Closes the show: its key listener goes and the title screen opens, which tears the stage down.
    virtual void endPlayback() = 0;
    virtual void playMenuMusic() = 0;
};

} // namespace puffet
