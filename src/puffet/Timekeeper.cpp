/*
 * Derives elapsed time on demand as the clock's present reading minus a stored start, so no method
 * has to run each frame. The stop methods only clear timerIsRunning, one flag for both timers, and
 * the elapsed time grows on until the next start or reset.
 */
#include "puffet/Timekeeper.h"

#include "puffet/Tracking.h"

#include <cstdio>

namespace puffet {

void Timekeeper::startGameTimer() {
    gameStartTime = _now();
    timerIsRunning = true;
}

void Timekeeper::stopGameTimer() {
    timerIsRunning = false;
    showTime();
}

void Timekeeper::resetGameTimer() {
    gameStartTime = _now();
    gameTime = 0;
    Tracking::turnsThisGame = 0;
    Tracking::movesThisGame = 0;
}

void Timekeeper::startLevelTimer() {
    levelStartTime = _now();
    timerIsRunning = true;
}

// The summary holds the game's totals, also when it is the level timer that stops.
void Timekeeper::stopLevelTimer() {
    timerIsRunning = false;
    showTime();
}

void Timekeeper::resetLevelTimer() {
    levelStartTime = _now();
    levelTime = 0;
    Tracking::turnsThisLevel = 0;
    Tracking::movesThisLevel = 0;
}

// Unsigned subtraction stays right when the 32-bit clock value wraps between start and now: a
// start at 4294967290 and a reading of 10 give 16.
uint32_t Timekeeper::getLevelSeconds() const {
    return _now() - levelStartTime;
}

uint32_t Timekeeper::getGameSeconds() const {
    return _now() - gameStartTime;
}

std::string Timekeeper::clockTime(uint32_t ms) {
    const uint32_t seconds = ms / 1000;
    char text[24];
    // The divisions cut: 456 ms give 45 hundredths. The largest input gives "71582:47.29", which
    // fits the buffer.
    std::snprintf(text, sizeof text, "%u:%02u.%02u", unsigned(seconds / 60), unsigned(seconds % 60),
                  unsigned(ms % 1000 / 10));
    return text;
}

namespace {

std::string timeLine(uint32_t gameMs) {
    return "Time: " + Timekeeper::clockTime(gameMs);
}
std::string turnsLine() {
    return "Turns: " + std::to_string(Tracking::turnsThisGame);
}
std::string movesLine() {
    return "Moves: " + std::to_string(Tracking::movesThisGame);
}

} // namespace

void Timekeeper::showTime() const {
    Tracking::clear();
    Tracking::display(timeLine(getGameSeconds()));
    Tracking::display(turnsLine());
    Tracking::display(movesLine());
}

std::string Timekeeper::getTimeText() const {
    return timeLine(getGameSeconds()) + "\n" + turnsLine() + "\n" + movesLine();
}

std::string Timekeeper::getEndTimeText() const {
    return timeLine(getGameSeconds()) + "\n";
}

} // namespace puffet
