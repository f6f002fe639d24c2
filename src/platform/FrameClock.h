#pragma once

#include <cstdint>

namespace platform {

// The fixed-step clock all game timing reads: steps at 60 Hz, and virtual milliseconds derived from
// them (step k ends at k * 1000 / 60 in whole milliseconds), so timing never depends on the machine.
struct FrameClock {
    static constexpr int STEPS_PER_SECOND = 60;

    int64_t steps = 0;

    int64_t now() const { return steps * 1000 / STEPS_PER_SECOND; }
};

} // namespace platform
