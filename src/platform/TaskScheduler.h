#pragma once

#include <cstdint>

namespace platform {

// Anything that runs callbacks later (timers, tweens, listener lists) and can cancel one of them by id.
class TaskScheduler {
public:
    virtual void cancelTask(uint64_t id) = 0;

protected:
    ~TaskScheduler() = default;
};

} // namespace platform
