/*
 * Checks how tweens change the properties of a target over clock steps of a sixtieth of a second,
 * and when their callbacks run. A test adds tweens, then moves the clock and the tweens forward
 * together, and compares values with what the elapsed share of the duration gives. The target is
 * held by shared pointer, which lets a tween notice that it has gone.
 */
#include "platform/Tweens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using testing::ElementsAre;

namespace {

struct Sprite {
    double x = 0, y = 0, alpha = 1, rotation = 0;
    bool visible = true;
    ColorTransform colorTransform;
};

class TweensTest : public testing::Test {
protected:
    // Moves the clock before the tweens at every step, so that each advance sees one more sixtieth
    // of a second: step(30) is half a second.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            ++clock.steps;
            tweens.advance();
        }
    }
    TweenId moveX(double seconds, double to, TweenOptions options = {}) {
        return tweens.to(target, seconds, {TweenProperty::number("x", target->x, to)}, std::move(options));
    }
    TweenOptions logging(const std::string& name) {
        // Linear easing makes the expected values plain shares of the way, such as 30 after half
        // of a move from 0 to 60. Tweens without these options use the default easing, which is
        // ahead of that at halfway.
        TweenOptions options{.ease = ease::linear};
        options.onStart = [this, name] { log.push_back(name + " start"); };
        options.onUpdate = [this, name] { log.push_back(name + " update"); };
        options.onComplete = [this, name] { log.push_back(name + " complete"); };
        return options;
    }

    // Must stay declared before tweens, which is constructed from it.
    FrameClock clock;
    Tweens tweens{clock};
    std::shared_ptr<Sprite> target = std::make_shared<Sprite>();
    std::vector<std::string> log;
};

} // namespace

TEST_F(TweensTest, ZeroDurationAppliesAtOnceWithItsCallbacks) {
    // The values and all three callbacks are checked without a step in between, so the work is
    // done inside the call that adds the tween.
    moveX(0, 40, logging("a"));
    EXPECT_EQ(target->x, 40);
    EXPECT_THAT(log, ElementsAre("a start", "a update", "a complete"));
    EXPECT_EQ(tweens.size(), 0u);

    TweenOptions delayed = logging("b");
    delayed.delay = 0.1; // six steps
    moveX(0, 10, delayed);
    // Five steps are about 0.083 s, still within the delay; the sixth reaches 0.1 s and makes the
    // whole move at once.
    step(5);
    EXPECT_EQ(target->x, 40);
    step();
    EXPECT_EQ(target->x, 10);
}

TEST_F(TweensTest, KillStopsWhereItStandsAndCompleteJumpsToTheEnd) {
    moveX(1, 60, logging("x"));
    step(30);
    EXPECT_DOUBLE_EQ(target->x, 30);
    // Without the second argument nothing is completed: x keeps the value of the last step and the
    // last callback stays an update.
    tweens.killTweensOf(target.get());
    step(30);
    EXPECT_DOUBLE_EQ(target->x, 30);
    EXPECT_EQ(log.back(), "x update");

    log.clear();
    TweenOptions waiting = logging("y");
    waiting.delay = 5;
    tweens.to(target, 1, {TweenProperty::number("y", target->y, 8)}, waiting);
    EXPECT_TRUE(tweens.isTweening(target.get()));
    tweens.killTweensOf(target.get(), true); // completing one still in its delay starts it first
    EXPECT_EQ(target->y, 8);
    EXPECT_THAT(log, ElementsAre("y start", "y update", "y complete"));
    EXPECT_FALSE(tweens.isTweening(target.get()));
}

TEST_F(TweensTest, OverwriteModesDecideWhatHappensToTheRunningTweensOfATarget) {
    // Auto: only overlapping properties are taken, and only when the new tween starts.
    tweens.to(target, 1,
              {TweenProperty::number("x", target->x, 100), TweenProperty::number("y", target->y, 100)},
              logging("xy"));
    TweenOptions later = logging("x2");
    // The delay lasts 30 steps. After 29 of them the older tween alone has moved x to about 48.3,
    // which is 29/60 of 100.
    later.delay = 0.5;
    moveX(0.5, 0, later);
    step(29);
    EXPECT_GT(target->x, 45); // the newer tween waits in its delay and takes nothing yet
    // On this step the delay ends and the newer tween takes x over. In the 30 steps after it x
    // goes back to 0 while y goes on to 100.
    step(1);
    step(30);
    EXPECT_DOUBLE_EQ(target->x, 0);
    EXPECT_DOUBLE_EQ(target->y, 100); // the older tween kept y and completed it
    EXPECT_THAT(log, testing::Contains("xy complete"));

    // A tween that loses all its properties ends without completing.
    log.clear();
    moveX(1, 50, logging("old"));
    step(10);
    moveX(1, -50, logging("new"));
    step(60);
    EXPECT_THAT(log, testing::Not(testing::Contains("old complete")));
    EXPECT_DOUBLE_EQ(target->x, -50);

    // None: both write, the newer last.
    double newerWrote = 0;
    // With the default easing three quarters of the way is done after 30 of 60 steps. Starting
    // from -50, the older tween is then near 32 and the newer near 78.
    moveX(1, 60, {.overwrite = Overwrite::None});
    moveX(1, 120, {.onUpdate = [&] { newerWrote = target->x; }, .overwrite = Overwrite::None});
    step(30);
    EXPECT_EQ(tweens.size(), 2u);
    // The older tween ends at 60, so a higher value can only have come from the newer one.
    EXPECT_GT(newerWrote, 60);
    EXPECT_EQ(target->x, newerWrote);

    // All: everything else on the target ends at once, whatever its properties.
    tweens.to(target, 1, {TweenProperty::number("y", target->y, 0)}, {.overwrite = Overwrite::All});
    // Both tweens of x are gone although the new one moves y; only the new one is left.
    EXPECT_EQ(tweens.size(), 1u);
}

TEST_F(TweensTest, ATweenNeverOutlivesItsTarget) {
    auto doomed = std::make_shared<Sprite>();
    bool called = false;
    // The property refers to a number inside the sprite, so a write after the reset would touch
    // freed memory. The callbacks must stay silent too, even the completion, and 90 steps run well
    // past the full second.
    TweenOptions options{.onUpdate = [&] { called = true; }, .onComplete = [&] { called = true; }};
    tweens.to(doomed, 1, {TweenProperty::number("x", doomed->x, 1)}, options);
    doomed.reset();
    step(90);
    EXPECT_FALSE(called);
    EXPECT_EQ(tweens.size(), 0u);
}

TEST_F(TweensTest, CallbacksMayChainAndKillTweens) {
    TweenOptions first = logging("first");
    // Replaces the callback that logging() made, so it has to log the completion itself. It also
    // adds a tween while the tweens are being advanced, which must not disturb the ones still to
    // be handled.
    first.onComplete = [&] {
        log.push_back("first complete");
        moveX(0.5, 0, logging("second")); // a sheet that fades in, then out
    };
    moveX(0.5, 10, first);
    TweenOptions selfKilling = logging("self");
    // The tween is killed from its own start callback, before it has written anything, so alpha
    // stays at 1. Its target is the address of alpha, with the sprite as owner, which keeps this
    // kill away from the tweens of x.
    selfKilling.onStart = [&] { tweens.killTweensOf(&target->alpha); };
    tweens.to(TweenTarget(&target->alpha, target), 1, {TweenProperty::number("alpha", target->alpha, 0)},
              selfKilling);
    step(30);
    EXPECT_DOUBLE_EQ(target->x, 10);
    EXPECT_EQ(target->alpha, 1);
    step(30);
    EXPECT_DOUBLE_EQ(target->x, 0);
    EXPECT_THAT(log, testing::Contains("second complete"));
    EXPECT_EQ(tweens.size(), 0u);
}

TEST_F(TweensTest, FadeShowsAsItStartsAndHidesAtZero) {
    target->alpha = 0;
    target->visible = false;
    auto fade = [&](double to) {
        return std::vector{TweenProperty::fade(target->alpha, target->visible, to)};
    };
    TweenOptions later{.delay = 0.5};
    tweens.to(target, 0.5, fade(1), later);
    // At 29 steps the delay of 0.5 s is not over and the sprite is still hidden. The next step
    // starts the tween and shows the sprite, long before alpha reaches 1.
    step(29);
    EXPECT_FALSE(target->visible);
    step();
    EXPECT_TRUE(target->visible);
    step(30);
    EXPECT_EQ(target->alpha, 1);

    tweens.to(target, 0.5, fade(0));
    step(29);
    EXPECT_TRUE(target->visible);
    // The sprite stays visible through the fade and is hidden only on the thirtieth step, when
    // alpha gets to 0.
    step();
    EXPECT_EQ(target->alpha, 0);
    EXPECT_FALSE(target->visible);
}

TEST_F(TweensTest, ShortRotationTurnsTheShorterWayAndEndsOnTheAskedAngle) {
    struct Case {
        double from, to, halfway;
    };
    // From 0 to 270 the shorter way is 90 degrees down, hence -45 at halfway. From 350 to 10 it is
    // 20 up, passing 360, and from -170 to 170 it is 20 down, passing -180. A difference of
    // exactly 180 keeps its direction. The end is the angle as asked, 270 and not -90.
    for (Case c : {Case{0, 270, -45}, Case{350, 10, 360}, Case{-170, 170, -180}, Case{90, 270, 180}}) {
        target->rotation = c.from;
        tweens.to(target, 1, {TweenProperty::shortRotation("rotation", target->rotation, c.to)},
                  {.ease = ease::linear});
        step(30);
        EXPECT_DOUBLE_EQ(target->rotation, c.halfway) << c.from << " to " << c.to;
        step(30);
        EXPECT_DOUBLE_EQ(target->rotation, c.to);
    }
}

TEST_F(TweensTest, TintMovesTheColourTransformAndAmountZeroGivesTheOwnColoursBack) {
    tweens.to(target, 1, {TweenProperty::tint(target->colorTransform, 0x3E8FAB, 1)}, {.ease = ease::linear});
    // Halfway to the full tint the multiplier has gone from 1 to 0.5, and the blue offset is half
    // of 171, which is 85.5.
    step(30);
    EXPECT_DOUBLE_EQ(target->colorTransform.redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(target->colorTransform.blueOffset, 0xAB / 2.0);
    step(30);
    EXPECT_EQ(target->colorTransform, ColorTransform::tint(0x3E8FAB, 1));

    tweens.to(target, 0.6, {TweenProperty::tint(target->colorTransform, 0x3E8FAB, 0)},
              {.delay = 0.6}); // the egg counter of the pause overlay
    // 36 steps of delay and 36 of movement.
    step(72);
    EXPECT_TRUE(target->colorTransform.isIdentity());
}

TEST_F(TweensTest, AnAccessorTweensAnyNumericProperty) {
    struct Channel {
        double volume = 1;
        void setVolume(double v) { volume = v; }
    };
    auto channel = std::make_shared<Channel>();
    // The closures hold a raw pointer; passing the shared channel as the target ties the tween to
    // its lifetime.
    tweens.to(channel, 0.5,
              {TweenProperty::accessor(
                  "volume", [c = channel.get()] { return c->volume; },
                  [c = channel.get()](double v) { c->setVolume(v); }, 0)});
    step(15);
    EXPECT_DOUBLE_EQ(channel->volume, 0.25); // quadratic out at halfway: 1 - 0.75
    step(15);
    EXPECT_EQ(channel->volume, 0);
}
