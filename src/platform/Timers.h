#pragma once

#include "platform/FrameClock.h"
#include "platform/Guard.h"
#include "platform/TaskGroup.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace platform {

using TimerId = uint64_t; // 0 is never a timer

// One-shot and repeating timers on the virtual millisecond clock. A timer is due `ms` after the
// present time of the clock when it is set; delays below 1 ms count as 1 ms, so a timer never fires in
// the step that set it. Due timers run in order of due time, then of creation.
class Timers : public TaskScheduler {
public:
    explicit Timers(const FrameClock& clock) : _clock(clock) {}
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;
    ~Timers();

    TimerId setTimeout(int64_t ms, std::function<void()> callback, TaskGroup* group = nullptr,
                       Guard owner = {});
    // Fires every `ms`; a step that spans several periods fires it once for each.
    TimerId setInterval(int64_t ms, std::function<void()> callback, TaskGroup* group = nullptr,
                        Guard owner = {});
    // A cleared timer never fires, even when an earlier callback of the same step clears it.
    void clear(TimerId id);
    size_t size() const { return _timers.size(); }

    // Runs every timer due by the clock's present time.
    void runDue();

    void cancelTask(uint64_t id) override { clear(id); }

private:
    struct Timer {
        int64_t due = 0;
        int64_t period = 0; // 0 for a one-shot timer
        std::function<void()> callback;
        TaskGroup* group = nullptr;
        Guard owner;
    };

public:
    // Every timer as it stands, to be put back later (between steps only). Ids go on growing across a
    // put-back, so an id something kept from a later moment names no timer of the earlier one.
    struct Snapshot {
        std::map<TimerId, Timer> timers;
        std::set<std::pair<int64_t, TimerId>> queue;
    };
    Snapshot snapshot() const { return {_timers, _queue}; }
    void restore(const Snapshot& saved) {
        _timers = saved.timers;
        _queue = saved.queue;
    }

private:
    TimerId _schedule(int64_t ms, int64_t period, std::function<void()> callback, TaskGroup* group,
                      Guard owner);
    void _erase(std::map<TimerId, Timer>::iterator it);

    const FrameClock& _clock;
    std::map<TimerId, Timer> _timers;
    std::set<std::pair<int64_t, TimerId>> _queue; // (due, id): the firing order
    TimerId _nextId = 1;
};

} // namespace platform
