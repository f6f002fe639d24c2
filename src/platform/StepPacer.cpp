#include "platform/StepPacer.h"

#include <algorithm>

namespace platform {

int StepPacer::stepsDue(double elapsedSeconds) {
    _owed = std::min(_owed + std::max(0.0, elapsedSeconds), MAX_STEPS * STEP_SECONDS);
    // The tolerance keeps a frame of exactly 1/60 s from coming out a hair short of one step.
    int due = int((_owed + 1e-9) / STEP_SECONDS);
    _owed = std::max(0.0, _owed - due * STEP_SECONDS);
    return due;
}

} // namespace platform
