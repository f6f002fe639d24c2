/*
 * Checks the event bus: who hears a broadcast, in which order, and what happens when handlers
 * change the subscriptions while it runs. Most tests subscribe handlers that append their letter
 * to one string, broadcast, and compare that string with the expected call order. The bus is
 * static and shared by the tests, so the fixture empties it before and after each one.
 */
#include "zarn2D/events/EventManager.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using zarn::BroadcastEvent;
using zarn::EventHandler;
using zarn::EventManager;

namespace {

class EventManagerTest : public testing::Test {
protected:
    void SetUp() override { EventManager::clear(); }
    // Handlers hold a pointer to the fixture, so they must be gone from the static bus before the
    // fixture is destroyed.
    void TearDown() override { EventManager::clear(); }

    // A handler named after its letter that records its calls and then runs an action.
    EventHandler recorder(const std::string& name, std::function<void()> action = {}) {
        return EventHandler::named(this, name, [this, name, action](BroadcastEvent&) {
            // The letter is noted before the action runs, so a handler that throws or empties the
            // bus still shows up in `calls`.
            calls += name;
            if (action) action();
        });
    }

    // Subscribes to the null target, which stands for broadcasts that have no target.
    void listenKeys(const std::string& name, std::function<void()> action = {}) {
        EventManager::listen(nullptr, "keyPress", recorder(name, std::move(action)));
    }

    std::string calls;
};

// The target broadcast reaches "t" and the global one reaches "g", giving "tg". A global
// subscription does not overhear targeted events, and the third broadcast, to an address nobody
// subscribed to, reaches no one. Targets serve only as addresses here, so a plain int will do.
TEST_F(EventManagerTest, GlobalAndTargetedSubscriptionsHearOnlyTheirOwnBroadcasts) {
    int body = 0;
    EventManager::listen(nullptr, "collision", recorder("g"));
    EventManager::listen(&body, "collision", recorder("t"));
    EventManager::listen(&body, "zero", recorder("z"));
    EventManager::broadcast(&body, "collision");
    EventManager::broadcast(nullptr, "collision");
    EventManager::broadcast(&calls, "collision");
    EXPECT_EQ(calls, "tg");
}

TEST_F(EventManagerTest, TheRecordCarriesTargetTypeAndPayloadAndIsSharedByHandlers) {
    int body = 0;
    std::vector<int> seen;
    EventManager::listen(&body, "keyPress", EventHandler::named(this, "first", [&](BroadcastEvent& e) {
        EXPECT_EQ(e.target, &body);
        EXPECT_EQ(e.type, "keyPress");
        seen.push_back(e.keyCode);
        // Handlers get the same record by reference, so the second one must see 99 in place of the
        // 37 that was sent.
        e.keyCode = 99;
    }));
    EventManager::listen(&body, "keyPress", EventHandler::named(this, "second", [&](BroadcastEvent& e) {
        seen.push_back(e.keyCode);
        // Payload fields that the sender did not set arrive with their defaults.
        EXPECT_EQ(e.collider, nullptr);
        EXPECT_EQ(e.direction, "");
    }));
    zarn::EventPayload payload;
    payload.keyCode = 37;
    EventManager::broadcast(&body, "keyPress", payload);
    EXPECT_EQ(seen, (std::vector<int>{37, 99}));
}

// Lets the test bind a member function. Such a handler is recognised again by its object and
// method, so separately built ones count as equal.
struct Listener {
    int calls = 0;
    void _onKey(BroadcastEvent&) { ++calls; }
};

TEST_F(EventManagerTest, SubscribingTwiceKeepsOneSubscriptionMovedToTheEnd) {
    Listener a;
    EventManager::listen(nullptr, "keyPress", EventHandler::bind(&a, &Listener::_onKey));
    listenKeys("B");
    EventManager::listen(nullptr, "keyPress", EventHandler::named(this, "after", [&](BroadcastEvent&) {
                             // Shows whether `a` has already run: "A" if it ran before this
                             // handler, "-" if it has not.
                             calls += a.calls == 1 ? "A" : "-";
                         }));
    // The order changes from a, B, after to B, after, a. Keeping the old place would give "BA",
    // and keeping both entries would raise `a.calls` to 2.
    EventManager::listen(nullptr, "keyPress", EventHandler::bind(&a, &Listener::_onKey));
    EventManager::broadcast(nullptr, "keyPress");
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(calls, "B-"); // a now runs after the others

    EventManager::stopListen(nullptr, "keyPress", EventHandler::bind(&a, &Listener::_onKey));
    EventManager::broadcast(nullptr, "keyPress");
    EXPECT_EQ(a.calls, 1);
}

// The bus is walked soundly when handlers change the subscriptions: each subscription present at
// the start is called at most once, in order, while it is still subscribed.
TEST_F(EventManagerTest, AHandlerDroppingItselfDoesNotMakeTheNextOneMissItsTurn) {
    // The handler passed to `stopListen` is a new one without an action, and it matches by owner
    // and name. B must still get its turn although the list shrinks in front of it.
    listenKeys("A", [this] { EventManager::stopListen(nullptr, "keyPress", recorder("A")); });
    listenKeys("B");
    listenKeys("C");
    EventManager::broadcast(nullptr, "keyPress");
    EXPECT_EQ(calls, "ABC");
    calls.clear();
    EventManager::broadcast(nullptr, "keyPress");
    EXPECT_EQ(calls, "BC");
}

// B was subscribed when the broadcast began but is gone when its turn comes, so it is skipped
// while C is still reached.
TEST_F(EventManagerTest, ADroppedLaterSubscriptionIsNotCalled) {
    listenKeys("A", [this] { EventManager::stopListen(nullptr, "keyPress", recorder("B")); });
    listenKeys("B");
    listenKeys("C");
    EventManager::broadcast(nullptr, "keyPress");
    EXPECT_EQ(calls, "AC");
}

TEST_F(EventManagerTest, NewSubscriptionsWaitForTheNextBroadcast) {
    bool added = false;
    listenKeys("A", [&] {
        // The flag makes A subscribe N once only; otherwise the second broadcast would replace N
        // while it should be calling it.
        if (!added) listenKeys("N");
        added = true;
    });
    listenKeys("B");
    EventManager::broadcast(nullptr, "keyPress");
    EXPECT_EQ(calls, "AB");
    calls.clear();
    EventManager::broadcast(nullptr, "keyPress");
    EXPECT_EQ(calls, "ABN");
}

TEST_F(EventManagerTest, AHandlerResubscribingItselfIsCalledOnceAndSkipsNobody) {
    // The replacement carries no action, so the second broadcast changes nothing more. A has moved
    // behind B by then, which gives "BA".
    listenKeys("A", [this] { listenKeys("A"); });
    listenKeys("B");
    EventManager::broadcast(nullptr, "keyPress");
    EXPECT_EQ(calls, "AB");
    calls.clear();
    EventManager::broadcast(nullptr, "keyPress");
    EXPECT_EQ(calls, "BA");
}

// A handler may empty the bus that is calling it. The walk then ends without touching the entries
// that are gone.
TEST_F(EventManagerTest, EmptyingTheBusEndsTheBroadcast) {
    listenKeys("A", [] { EventManager::clear(); });
    listenKeys("B");
    EventManager::broadcast(nullptr, "keyPress");
    EXPECT_EQ(calls, "A");
}

// Both types of `body` vanish in one call, while the same "zero" type on another target survives.
TEST_F(EventManagerTest, RemoveDropsEveryTypeOfOneTarget) {
    int body = 0, other = 0;
    EventManager::listen(&body, "collision", recorder("c"));
    EventManager::listen(&body, "zero", recorder("z"));
    EventManager::listen(&other, "zero", recorder("o"));
    EventManager::remove(&body);
    EventManager::broadcast(&body, "collision");
    EventManager::broadcast(&body, "zero");
    EventManager::broadcast(&other, "zero");
    EXPECT_EQ(calls, "o");
}

// A broadcast is synchronous: "s" runs inside A's turn, before the outer walk moves on to B.
TEST_F(EventManagerTest, NestedBroadcastsRunToTheirEndFirst) {
    listenKeys("A", [] { EventManager::broadcast(nullptr, "screenshake"); });
    listenKeys("B");
    EventManager::listen(nullptr, "screenshake", recorder("s"));
    EventManager::broadcast(nullptr, "keyPress");
    EXPECT_EQ(calls, "AsB");
}

TEST_F(EventManagerTest, AThrowingHandlerIsLoggedAndTheBroadcastGoesOn) {
    listenKeys("A", [] { throw std::runtime_error("broken handler"); });
    listenKeys("B");
    // Capturing keeps the expected error text out of the test output and lets the test check that
    // the exception's message was written.
    testing::internal::CaptureStderr();
    EventManager::broadcast(nullptr, "keyPress");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, "AB");
    EXPECT_NE(log.find("broken handler"), std::string::npos);
}

} // namespace
