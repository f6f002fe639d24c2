#pragma once

#include "platform/Guard.h"
#include "platform/TaskGroup.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

using ListenerId = uint64_t; // 0 is never a listener

// A list of listeners called in subscription order. A listener added while the signal is being sent
// first hears the next one; a removed listener is never called again, even later in the same send;
// a listener whose owner is gone is dropped unheard.
template <class... Args> class Signal : public TaskScheduler {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        for (auto& listener : _listeners)
            if (listener.group && listener.callback) listener.group->_remove(this, listener.id);
    }

    ListenerId add(Guard owner, std::function<void(Args...)> callback, TaskGroup* group = nullptr) {
        if (!callback) return 0;
        ListenerId id = _nextId++;
        _listeners.push_back({id, std::move(owner),
                              std::make_shared<const std::function<void(Args...)>>(std::move(callback)),
                              group});
        if (group) group->_add(this, id);
        return id;
    }

    void remove(ListenerId id) {
        for (auto& listener : _listeners)
            if (listener.id == id && listener.callback) {
                _drop(listener);
                break;
            }
        if (_sending == 0) _compact();
    }

    void send(Args... args) {
        ++_sending;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (!_listeners[i].callback) continue;
            if (_listeners[i].owner.expired()) {
                _drop(_listeners[i]);
                continue;
            }
            auto callback = _listeners[i].callback; // the listener may remove itself
            (*callback)(args...);
        }
        if (--_sending == 0) _compact();
    }

    size_t size() const {
        size_t live = 0;
        for (auto& listener : _listeners)
            live += listener.callback ? 1 : 0;
        return live;
    }

    void cancelTask(uint64_t id) override { remove(id); }

private:
    struct Listener {
        ListenerId id;
        Guard owner;
        std::shared_ptr<const std::function<void(Args...)>> callback; // null once removed
        TaskGroup* group;
    };

public:
    // Every listener as it stands, to be put back later (never while sending). Ids go on growing across
    // a put-back, so an id something kept from a later moment names no listener of the earlier one.
    struct Snapshot {
        std::vector<Listener> listeners;
    };
    Snapshot snapshot() const { return {_listeners}; }
    void restore(const Snapshot& saved) { _listeners = saved.listeners; }

private:

    void _drop(Listener& listener) {
        if (listener.group) listener.group->_remove(this, listener.id);
        listener.callback = nullptr;
    }
    void _compact() {
        std::erase_if(_listeners, [](const Listener& listener) { return !listener.callback; });
    }

    std::vector<Listener> _listeners;
    ListenerId _nextId = 1;
    int _sending = 0;
};

} // namespace platform
