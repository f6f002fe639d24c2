#pragma once

#include <memory>

namespace platform {

// What a scheduled callback lives on. Once the owner is gone the callback is dropped without being
// called, so timers, tweens and listeners never keep their owner alive and never act on a dead one.
// A default Guard has no owner and never expires; a guard made from an empty pointer counts as expired
// (a callback of nobody is never called).
class Guard {
public:
    Guard() = default;
    template <class T> Guard(const std::weak_ptr<T>& owner) : _owner(owner), _guarded(true) {}
    template <class T> Guard(const std::shared_ptr<T>& owner) : _owner(owner), _guarded(true) {}

    bool expired() const { return _guarded && _owner.expired(); }

private:
    std::weak_ptr<const void> _owner;
    bool _guarded = false;
};

} // namespace platform
