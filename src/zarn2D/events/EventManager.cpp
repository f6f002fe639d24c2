/*
 * Keeps handler lists in one process-wide map keyed by target and type, and delivers a broadcast
 * by walking a copy of the matching list. List and copy share the same subscription records, so
 * clearing a record's live flag is how a removal reaches a broadcast already under way. Whatever
 * takes a record out of the map must therefore clear its flag too. Nothing here locks, so calls
 * must not overlap across threads.
 */
#include "zarn2D/events/EventManager.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace zarn {

size_t EventManager::KeyHash::operator()(const Key& k) const {
    return std::hash<const void*>()(k.target) ^ (std::hash<std::string>()(k.type) * 31);
}

std::unordered_map<EventManager::Key, EventManager::SubscriptionList, EventManager::KeyHash>&
EventManager::subscriptions() {
    // Built on first use, so a subscription made during static initialisation already finds the
    // map.
    static std::unordered_map<Key, SubscriptionList, KeyHash> all;
    return all;
}

void EventManager::drop(SubscriptionList& list, const EventHandler& handler) {
    std::erase_if(list, [&](const std::shared_ptr<Subscription>& s) {
        if (!s->handler.sameAs(handler)) return false;
        s->live = false;
        return true;
    });
}

void EventManager::listen(const void* target, std::string_view type, EventHandler handler) {
    SubscriptionList& list = subscriptions()[Key{target, std::string(type)}];
    drop(list, handler);
    // A fresh record, not the old one revived: a running broadcast that held the old one skips it,
    // and the new one is not in its copy.
    list.push_back(std::make_shared<Subscription>(Subscription{std::move(handler)}));
}

void EventManager::stopListen(const void* target, std::string_view type, const EventHandler& handler) {
    auto& all = subscriptions();
    auto found = all.find(Key{target, std::string(type)});
    if (found == all.end()) return;
    drop(found->second, handler);
    // Empty lists go, so the map does not fill up with keys of departed targets.
    if (found->second.empty()) all.erase(found);
}

void EventManager::remove(const void* target) {
    std::erase_if(subscriptions(), [target](auto& entry) {
        if (entry.first.target != target) return false;
        for (auto& s : entry.second)
            s->live = false;
        return true;
    });
}

void EventManager::clear() {
    for (auto& entry : subscriptions())
        for (auto& s : entry.second)
            s->live = false;
    subscriptions().clear();
}

void EventManager::broadcast(const void* target, std::string_view type, const EventPayload& payload) {
    auto& all = subscriptions();
    auto found = all.find(Key{target, std::string(type)});
    if (found == all.end()) return;
    // Handlers may grow this list or erase its map entry. With A, B, C listed, if A drops C and
    // adds D, this round still calls B, skips C and never reaches D.
    const SubscriptionList present = found->second;

    BroadcastEvent event;
    static_cast<EventPayload&>(event) = payload;
    event.target = target;
    event.type = std::string(type);
    for (const auto& subscription : present) {
        if (!subscription->live) continue;
        try {
            subscription->handler.call(event);
        } catch (const std::exception& error) {
            std::cerr << "EventManager: a \"" << event.type << "\" handler failed: " << error.what() << '\n';
        } catch (...) {
            std::cerr << "EventManager: a \"" << event.type << "\" handler failed\n";
        }
    }
}

EventManager::Snapshot EventManager::snapshot() {
    Snapshot saved;
    for (const auto& [key, list] : subscriptions()) {
        saved.keys.emplace_back(key.target, key.type);
        // Copies the pointers, not the records.
        saved.lists.push_back(list);
    }
    return saved;
}

void EventManager::restore(const Snapshot& saved) {
    // Between broadcasts only the lists hold subscriptions, and a handler never changes: the saved
    // subscriptions themselves go back, live again.
    clear();
    auto& all = subscriptions();
    for (size_t i = 0; i < saved.keys.size(); ++i) {
        SubscriptionList& list = all[Key{saved.keys[i].first, saved.keys[i].second}];
        list = saved.lists[i];
        // Needed because clear() has just marked the records still in the map dead, and earlier
        // removals did the same to others.
        for (const auto& s : list)
            s->live = true;
    }
}

} // namespace zarn
