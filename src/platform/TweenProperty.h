#pragma once

#include "platform/ColorTransform.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// One animated quantity of a tween's target. `begin` runs when the tween starts (after its delay): it
// reads the start state and returns the writer of eased progress (0 at the start, 1 at the end, beyond
// either while an easing overshoots). Two tweens of one target overlap where their names are equal, so a
// property is named after the field it moves ("x", "scaleX", "volume").
struct TweenProperty {
    using Writer = std::function<void(double progress)>;

    std::string name;
    std::function<Writer()> begin;

    // A plain numeric field; it must live as long as the tween's guard.
    static TweenProperty number(std::string name, double& field, double to);
    // Any numeric property reached through a getter and a setter (a sound channel's volume is one).
    static TweenProperty accessor(std::string name, std::function<double()> get,
                                  std::function<void(double)> set, double to);
    // An angle in degrees that turns the shorter way round (a half turn goes forwards) and ends on
    // `to` itself.
    static TweenProperty shortRotation(std::string name, double& degrees, double to);
    // A colour tint (named "tint"): the transform moves to ColorTransform::tint(rgb, amount); amount 0
    // shows the object in its own colours.
    static TweenProperty tint(ColorTransform& transform, uint32_t rgb, double amount);
    // Opacity (named "alpha") with visibility: a fade to above 0 makes the object visible as it starts,
    // a fade to 0 hides it when it gets there.
    static TweenProperty fade(double& alpha, bool& visible, double to);
};

} // namespace platform
