#pragma once

#include "platform/FrameClock.h"

#include <cstdint>
#include <string>

namespace puffet {

// Measures the game and the level in milliseconds of the frame clock, and writes durations as the
// clock text the player sees ("1:23.45").
class Timekeeper {
public:
    explicit Timekeeper(const platform::FrameClock& clock) : _clock(clock) {}

    uint32_t gameStartTime = 0;  // clock ms when the game timer was last started or reset
    uint32_t levelStartTime = 0; // clock ms when the level timer was last started or reset
    uint32_t gameTime = 0;
    uint32_t levelTime = 0;
    bool timerIsRunning = false;

    void startGameTimer();
    // Stops, then writes the game's summary to the debug output.
    void stopGameTimer();
    // Restarts the game clock and empties the game's turn and move counts.
    void resetGameTimer();
    void startLevelTimer();
    void stopLevelTimer();
    // Restarts the level clock and empties the level's turn and move counts.
    void resetLevelTimer();
    // Milliseconds (not seconds) since the level timer, or the game timer, was started or reset.
    uint32_t getLevelSeconds() const;
    uint32_t getGameSeconds() const;

    // Minutes (never wrapped into hours), two-digit seconds and hundredths: 83456 gives "1:23.45".
    static std::string clockTime(uint32_t ms);

    // The summary in the debug output: "Time: ...", "Turns: ...", "Moves: ..." on their own lines.
    void showTime() const;
    // The same three lines joined by line breaks.
    std::string getTimeText() const;
    // "Time: " and the game's clock text, then a line break.
    std::string getEndTimeText() const;

private:
    uint32_t _now() const { return uint32_t(_clock.now()); }

    const platform::FrameClock& _clock;
};

} // namespace puffet
