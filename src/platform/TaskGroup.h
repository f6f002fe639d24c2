#pragma once

#include "platform/TaskScheduler.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>

namespace platform {

// Everything a level or a screen started (timers, tweens, listeners), so that all of it can be
// cancelled at once when the level ends or the screen is torn down, and on destruction.
// Schedulers keep the group current: a task that ends on its own leaves the group.
class TaskGroup {
public:
    TaskGroup() = default;
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;
    ~TaskGroup() { cancelAll(); }

    void cancelAll();
    bool empty() const { return _tasks.empty(); }
    size_t size() const { return _tasks.size(); }

    // The tasks as they stand, to be put back with their schedulers' own snapshots.
    using Snapshot = std::set<std::pair<TaskScheduler*, uint64_t>>;
    Snapshot snapshot() const { return _tasks; }
    void restore(const Snapshot& saved) { _tasks = saved; }

    void _add(TaskScheduler* scheduler, uint64_t id) { _tasks.emplace(scheduler, id); }
    void _remove(TaskScheduler* scheduler, uint64_t id) { _tasks.erase({scheduler, id}); }

private:
    std::set<std::pair<TaskScheduler*, uint64_t>> _tasks;
};

} // namespace platform
