#pragma once

#include "platform/FrameClock.h"

namespace platform {

// Turns wall-clock time into whole fixed steps for the desktop loop. Time owed is paid in steps; after a
// stall no more than MAX_STEPS are owed, so the game slows down for a moment instead of racing through
// the backlog.
class StepPacer {
public:
    static constexpr int MAX_STEPS = 4;
    static constexpr double STEP_SECONDS = 1.0 / FrameClock::STEPS_PER_SECOND;

    // Adds the time since the last call and returns the steps now due (they count as paid).
    int stepsDue(double elapsedSeconds);
    // How long until the next step is due, counted from the last call.
    double secondsToNextStep() const { return STEP_SECONDS - _owed; }

private:
    double _owed = 0;
};

} // namespace platform
