#include "platform/StepPacer.h"

#include <gtest/gtest.h>

using platform::StepPacer;

TEST(StepPacer, PaysWallClockTimeInWholeStepsAndForgetsAStallBeyondAFewSteps) {
    StepPacer pacer;
    EXPECT_EQ(pacer.stepsDue(1.0 / 60), 1);
    EXPECT_EQ(pacer.stepsDue(0.010), 0); // owed until it adds up
    EXPECT_EQ(pacer.stepsDue(0.010), 1);
    EXPECT_EQ(pacer.stepsDue(2.5), StepPacer::MAX_STEPS); // a stall
    EXPECT_EQ(pacer.stepsDue(1.0 / 60), 1);               // and the backlog is gone
    EXPECT_EQ(pacer.stepsDue(-1), 0);                     // a counter that runs backwards owes nothing
    int steps = 0;
    for (int frame = 0; frame < 144; ++frame)
        steps += pacer.stepsDue(1.0 / 144); // a 144 Hz display
    EXPECT_NEAR(steps, 60, 1);
}

TEST(StepPacer, TellsHowLongTheLoopMaySleepBeforeTheNextStep) {
    StepPacer pacer;
    EXPECT_NEAR(pacer.secondsToNextStep(), StepPacer::STEP_SECONDS, 1e-12);
    pacer.stepsDue(0.010);
    EXPECT_NEAR(pacer.secondsToNextStep(), StepPacer::STEP_SECONDS - 0.010, 1e-12);
    EXPECT_EQ(pacer.stepsDue(pacer.secondsToNextStep()), 1); // waking then finds the step due
    EXPECT_NEAR(pacer.secondsToNextStep(), StepPacer::STEP_SECONDS, 1e-9);
}
