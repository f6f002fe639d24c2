#pragma once

#include "puffet/base/PuffetStage.h"

#include <string>
#include <vector>

namespace puffet {

class PlaybackHost;

// The attract show's level: a stage that plays a recorded run by itself. Each recorded entry is
// pressed once the level clock passes one and a half times the time it was recorded at, at most one
// per frame; turns happen only through those entries. After 20 s the level plays out into the title
// screen, whether or not the run is over.
class PuffetPlayback : public PuffetStage {
public:
    // The show's length before its play-out, and how much slower than recorded the entries come.
    static constexpr int64_t SHOW_MS = 20000;
    static constexpr double TIME_SCALE = 1.5;

    // `host` is the controller that runs the show, or nullptr (no title screen to return to).
    PuffetPlayback(const LevelObjectRegistry& registry, PlaybackHost* host);

    std::string _keys;                 // the recording's moves
    std::string _times;                // the recording's times
    std::vector<std::string> keysArr;  // _keys split at ","
    std::vector<std::string> timesArr; // _times split at ","
    size_t currentKey = 0;             // the next entry to play

    const std::string& keys() const { return _keys; }
    void setKeys(const std::string& moves);
    const std::string& times() const { return _times; }
    void setTimes(const std::string& times);

    void pass() override;
    // Presses the entry at currentKey as the absolute key it records, and turns the world on a turn.
    void autoKey();
    // Turns nothing: the show's turns come from autoKey alone.
    void respondKeys(zarn::BroadcastEvent& message) override;
    // The menu music comes back as the stage empties.
    void removeAllChildren() override;
    // Zooms the level away into the title screen; once only, win or not.
    void playOut(bool win = false) override;
    // A show's win is nobody's: no record, no achievement, no score.
    void record(bool completed = true) override;

private:
    // Lets go of the entry's arrow once its slide has begun, as a player's finger does.
    void _releaseStartedArrow();

    PlaybackHost* _host;
    bool _playingOut = false;
    bool _arrowHeld = false;
    int _movesAtPress = 0;
};

} // namespace puffet
