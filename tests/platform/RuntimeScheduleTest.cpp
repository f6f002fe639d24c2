// Timers, tweens and the per-frame event on the fixed-step clock: what fires on which step.
#include "platform/Runtime.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace platform;
using testing::ElementsAreArray;

namespace {

struct Target {
    double x = 0, y = 0, z = 0;
};

using Log = std::vector<std::pair<int64_t, std::string>>;

std::string fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

} // namespace

TEST(RuntimeSchedule, TimersTweensAndFrameEventsFireOnTheExpectedSteps) {
    Runtime runtime;
    Log log;
    auto note = [&](std::string what) {
        return [&log, &runtime, what] { log.emplace_back(runtime.clock.steps, what); };
    };
    auto target = std::make_shared<Target>();

    // Timers: step k ends at k * 1000 / 60 ms (3 -> 50, 6 -> 100, 12 -> 200).
    runtime.timers.setTimeout(50, note("timeout 50"));
    TimerId interval = runtime.timers.setInterval(100, note("interval 100"));
    runtime.timers.clear(runtime.timers.setTimeout(20, note("cleared at once")));
    TimerId later = 0;
    runtime.timers.setTimeout(100, [&] {
        note("clears its neighbour")();
        runtime.timers.clear(later);
    });
    later = runtime.timers.setTimeout(100, note("cleared by an earlier callback of its step"));
    runtime.timers.setTimeout(200, [&] { runtime.timers.clear(interval); });

    // A linear tween with a delay: starts on step 15 (0.25 s), halfway on step 30, done on step 45.
    TweenOptions linear{.delay = 0.25, .ease = ease::linear};
    linear.onStart = note("x starts");
    linear.onComplete = note("x done");
    runtime.tweens.to(target, 0.5, {TweenProperty::number("x", target->x, 100)}, linear);

    // The default easing (quadratic out) over 1 s, overwritten halfway by a tween of the same property;
    // the first never completes. A tween of another property of the same target runs on untouched.
    TweenOptions first;
    first.onComplete = note("first y done (never)");
    runtime.tweens.to(target, 1, {TweenProperty::number("y", target->y, 100)}, first);
    TweenOptions other{.ease = ease::linear};
    other.onComplete = note("z done");
    runtime.tweens.to(target, 2, {TweenProperty::number("z", target->z, 120)}, other);
    runtime.timers.setTimeout(500, [&] { // step 30
        TweenOptions second{.ease = ease::linear};
        second.onComplete = note("second y done");
        runtime.tweens.to(target, 0.5, {TweenProperty::number("y", target->y, 0)}, second);
    });

    // Frame listeners run after the tweens of their step, so they see the values of that step.
    const std::set<int64_t> samples = {14, 15, 22, 30, 31, 45, 60, 61, 120};
    auto owner = std::make_shared<int>();
    runtime.addFrameListener(owner, [&] {
        if (samples.contains(runtime.clock.steps))
            log.emplace_back(runtime.clock.steps,
                             "x=" + fixed(target->x) + " y=" + fixed(target->y) + " z=" + fixed(target->z));
    });

    runtime.advance(2100);

    Log expected = {
        {3, "timeout 50"},
        {6, "interval 100"},
        {6, "clears its neighbour"},
        {12, "interval 100"},
        {14, "x=0.0000 y=41.2222 z=14.0000"},
        {15, "x starts"},
        {15, "x=0.0000 y=43.7500 z=15.0000"},
        {22, "x=23.3333 y=59.8889 z=22.0000"},
        {30, "x=50.0000 y=75.0000 z=30.0000"},
        {31, "x=53.3333 y=72.5000 z=31.0000"},
        {45, "x done"},
        {45, "x=100.0000 y=37.5000 z=45.0000"},
        {60, "second y done"},
        {60, "x=100.0000 y=0.0000 z=60.0000"},
        {61, "x=100.0000 y=0.0000 z=61.0000"},
        {120, "z done"},
        {120, "x=100.0000 y=0.0000 z=120.0000"},
    };
    EXPECT_THAT(log, ElementsAreArray(expected));
    EXPECT_EQ(runtime.timers.size(), 0u);
    EXPECT_EQ(runtime.tweens.size(), 0u);
}

TEST(RuntimeSchedule, FrameListenersRunInOrderAndChangesDuringASendWaitForTheNext) {
    Runtime runtime;
    std::vector<std::string> heard;
    auto a = std::make_shared<int>(), b = std::make_shared<int>(), c = std::make_shared<int>();
    ListenerId idC = 0;
    runtime.addFrameListener(a, [&] {
        heard.push_back("a" + std::to_string(runtime.clock.steps));
        if (runtime.clock.steps == 1) runtime.addFrameListener(a, [&] { heard.push_back("late"); });
        if (runtime.clock.steps == 2) runtime.removeFrameListener(idC);
    });
    runtime.addFrameListener(b, [&] { heard.push_back("b" + std::to_string(runtime.clock.steps)); });
    idC = runtime.addFrameListener(c, [&] { heard.push_back("c" + std::to_string(runtime.clock.steps)); });

    runtime.step();
    b.reset(); // a listener never keeps its owner alive, and a dead owner's listener is dropped
    runtime.step();
    runtime.step();

    EXPECT_THAT(heard, ElementsAreArray({"a1", "b1", "c1", "a2", "late", "a3", "late"}));
}

TEST(RuntimeSchedule, CancellingAGroupStopsEverythingItStarted) {
    Runtime runtime;
    auto target = std::make_shared<Target>();
    auto owner = std::make_shared<int>();
    int fired = 0;
    {
        TaskGroup level;
        runtime.timers.setTimeout(
            100, [&] { ++fired; }, &level);
        runtime.timers.setInterval(
            10, [&] { ++fired; }, &level);
        TweenOptions options{.onUpdate = [&] { ++fired; }, .group = &level};
        runtime.tweens.to(target, 1, {TweenProperty::number("x", target->x, 100)}, options);
        runtime.addFrameListener(
            owner, [&] { ++fired; }, &level);
        EXPECT_EQ(level.size(), 4u);

        runtime.step();
        int beforeCancel = fired;
        EXPECT_EQ(beforeCancel, 3); // the interval, one tween update and the frame listener
        double x = target->x;
        level.cancelAll();
        EXPECT_TRUE(level.empty());
        runtime.advance(2000);
        EXPECT_EQ(fired, beforeCancel);
        EXPECT_EQ(target->x, x);
        EXPECT_EQ(runtime.timers.size(), 0u);
        EXPECT_EQ(runtime.tweens.size(), 0u);

        // A group also ends what it holds when it goes away, and forgets tasks that ended on their own.
        runtime.timers.setTimeout(
            20, [&] { ++fired; }, &level);
        runtime.timers.setInterval(
            20, [&] { ++fired; }, &level);
        runtime.step();
        runtime.step();
        EXPECT_EQ(level.size(), 1u);
    }
    EXPECT_EQ(runtime.timers.size(), 0u);
}
