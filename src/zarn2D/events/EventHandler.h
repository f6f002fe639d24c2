#pragma once

#include "zarn2D/events/BroadcastEvent.h"

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

namespace zarn {

// A bus handler with an identity: two handlers are the same when they have the same owner and key,
// so a subscription can be found again to drop or renew it.
struct EventHandler {
    std::function<void(BroadcastEvent&)> call;
    const void* owner = nullptr;
    std::string key;

    bool sameAs(const EventHandler& other) const { return owner == other.owner && key == other.key; }

    // A member function bound to its object; binding the same pair twice gives equal handlers.
    template <class T> static EventHandler bind(T* object, void (T::*method)(BroadcastEvent&)) {
        std::string key(typeid(T).name());
        key.append(reinterpret_cast<const char*>(&method), sizeof method);
        return {[object, method](BroadcastEvent& e) { (object->*method)(e); }, object, std::move(key)};
    }

    // Any callable, named by its owner and a key of the caller's choice.
    static EventHandler named(const void* owner, std::string key, std::function<void(BroadcastEvent&)> call) {
        return {std::move(call), owner, std::move(key)};
    }
};

} // namespace zarn
