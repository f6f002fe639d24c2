/*
 * Keeps each timer twice, by id in _timers and by due time in _queue, and the two must change
 * together. _schedule() adds to both and to the task group, _erase() undoes all three, and
 * runDue() takes timers from the front of the queue.
 */
#include "platform/Timers.h"

#include <algorithm>

namespace platform {

Timers::~Timers() {
    // A group that outlives the timers would otherwise cancel through a dangling pointer.
    for (auto& [id, timer] : _timers)
        if (timer.group) timer.group->_remove(this, id);
}

TimerId Timers::setTimeout(int64_t ms, std::function<void()> callback, TaskGroup* group, Guard owner) {
    return _schedule(ms, 0, std::move(callback), group, std::move(owner));
}

TimerId Timers::setInterval(int64_t ms, std::function<void()> callback, TaskGroup* group, Guard owner) {
    // At least 1, because a period of 0 marks a one-shot timer.
    return _schedule(ms, std::max<int64_t>(ms, 1), std::move(callback), group, std::move(owner));
}

TimerId Timers::_schedule(int64_t ms, int64_t period, std::function<void()> callback, TaskGroup* group,
                          Guard owner) {
    TimerId id = _nextId++;
    int64_t due = _clock.now() + std::max<int64_t>(ms, 1);
    _timers.emplace(id, Timer{due, period, std::move(callback), group, std::move(owner)});
    _queue.emplace(due, id);
    if (group) group->_add(this, id);
    return id;
}

void Timers::clear(TimerId id) {
    auto it = _timers.find(id);
    if (it != _timers.end()) _erase(it);
}

void Timers::_erase(std::map<TimerId, Timer>::iterator it) {
    _queue.erase({it->second.due, it->first});
    if (it->second.group) it->second.group->_remove(this, it->first);
    _timers.erase(it);
}

void Timers::runDue() {
    const int64_t now = _clock.now();
    while (!_queue.empty() && _queue.begin()->first <= now) {
        TimerId id = _queue.begin()->second;
        auto it = _timers.find(id);
        Timer& timer = it->second;
        if (timer.owner.expired()) {
            _erase(it);
            continue;
        }
        // The callback may clear this very timer, so it runs from a local copy.
        std::function<void()> callback;
        if (timer.period == 0) {
            callback = std::move(timer.callback);
            _erase(it);
        } else {
            _queue.erase(_queue.begin());
            // Counted from the due time, not from now: due 100 with period 30 at time 170 fires
            // for 100, 130 and 160, then waits for 190. Requeued before the call, so the callback
            // can clear it.
            timer.due += timer.period;
            _queue.emplace(timer.due, id);
            callback = timer.callback;
        }
        callback();
    }
}

} // namespace platform
