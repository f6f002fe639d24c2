/*
 * Checks the order, repetition and lifetime of timers on a clock the tests move by hand. Every
 * step first raises the clock's step count and then runs the due timers, so a callback sees the
 * time at the end of its step. The log keeps that time beside a label.
 */
#include "platform/Timers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using testing::ElementsAre;

namespace {

class TimersTest : public testing::Test {
protected:
    // Steps the clock until its present time reaches `ms`, running due timers at every step.
    void runUntil(int64_t ms) {
        while (clock.now() < ms) {
            ++clock.steps;
            timers.runDue();
        }
    }
    std::function<void()> note(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(clock.now())); };
    }

    FrameClock clock;
    Timers timers{clock};
    std::vector<std::string> log;
};

} // namespace

TEST_F(TimersTest, DueTimersRunByDueTimeThenByCreation) {
    // Timer b is made first, yet a runs before it: 30 ms is reached by the second step, at 33 ms,
    // and 40 ms only by the third. b and c are due together, so creation order decides.
    timers.setTimeout(40, note("b"));
    timers.setTimeout(30, note("a"));
    timers.setTimeout(40, note("c"));
    runUntil(100);
    // 30 and 40 ms both fall within the step that ends at 50 ms.
    EXPECT_THAT(log, ElementsAre("a@33", "b@50", "c@50"));
}

TEST_F(TimersTest, AnIntervalFiresOncePerPeriodEvenWhenAStepSpansSeveral) {
    TimerId id = timers.setInterval(5, note("tick"));
    runUntil(16);
    EXPECT_EQ(log.size(), 3u); // 5, 10 and 15 ms inside the first step
    timers.clear(id);
    runUntil(100);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TimersTest, ATimerNeverFiresInTheStepThatSetIt) {
    timers.setTimeout(16, [this] { timers.setTimeout(0, note("set with 0 ms")); });
    runUntil(16);
    EXPECT_TRUE(log.empty());
    runUntil(33);
    EXPECT_THAT(log, ElementsAre("set with 0 ms@33"));
}

TEST_F(TimersTest, AnIntervalMayClearItselfAndTimersOfADeadOwnerAreDropped) {
    TimerId self = 0;
    int ticks = 0;
    // Captures by reference because the id reaches self only after setInterval returns; a copy
    // would still hold 0.
    self = timers.setInterval(10, [&] {
        if (++ticks == 2) timers.clear(self);
    });
    auto owner = std::make_shared<int>();
    timers.setTimeout(50, note("owner gone"), nullptr, owner);
    // Gives up the last strong reference well before 50 ms.
    owner.reset();
    runUntil(200);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(timers.size(), 0u);
}
