/*
 * Moves the set out first, because a cancelled task's scheduler may call _remove.
 */
#include "platform/TaskGroup.h"

namespace platform {

void TaskGroup::cancelAll() {
    auto tasks = std::move(_tasks);
    _tasks.clear();
    for (auto [scheduler, id] : tasks)
        scheduler->cancelTask(id);
}

} // namespace platform
