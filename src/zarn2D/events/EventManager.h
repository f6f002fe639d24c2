#pragma once

#include "zarn2D/events/BroadcastEvent.h"
#include "zarn2D/events/EventHandler.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarn {

// The one publish/subscribe bus. A subscription is (target, type, handler); a null target is a global
// subscription, heard only by broadcasts without a target.
//
// A broadcast calls, in subscription order, the subscriptions present when it starts, each at most
// once and only if it is still subscribed when its turn comes; subscriptions made during a broadcast
// wait for the next one. A handler that throws is logged and the broadcast goes on.
class EventManager {
public:
    // Drops an equal subscription first, so subscribing again moves it to the end of the order.
    static void listen(const void* target, std::string_view type, EventHandler handler);
    static void stopListen(const void* target, std::string_view type, const EventHandler& handler);
    // Drops every subscription of the target, of any type (null: every global subscription).
    static void remove(const void* target);
    // Drops every subscription (the end of a level).
    static void clear();
    static void broadcast(const void* target, std::string_view type, const EventPayload& payload = {});

private:
    struct Subscription {
        EventHandler handler;
        bool live = true;
    };
    using SubscriptionList = std::vector<std::shared_ptr<Subscription>>;

public:
    // Every subscription as it stands, to be put back later (never during a broadcast).
    struct Snapshot {
        std::vector<std::pair<const void*, std::string>> keys;
        std::vector<SubscriptionList> lists; // per key, in subscription order
    };
    static Snapshot snapshot();
    static void restore(const Snapshot& saved);

private:
    struct Key {
        const void* target;
        std::string type;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    // Only subscriptions with the same target and type can match a broadcast, so they are kept
    // together, each group in subscription order.
    static std::unordered_map<Key, SubscriptionList, KeyHash>& subscriptions();
    static void drop(SubscriptionList& list, const EventHandler& handler);
};

} // namespace zarn
