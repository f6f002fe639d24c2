/*
 * Builds properties in two stages: begin reads the start value when the tween starts, and the
 * writer it returns blends from there to the end value. Start values are thus not fixed when the
 * property is made. The writers keep raw pointers to the fields, which must outlive them.
 */
#include "platform/TweenProperty.h"

#include <cmath>

namespace platform {

TweenProperty TweenProperty::accessor(std::string name, std::function<double()> get,
                                      std::function<void(double)> set, double to) {
    // The setter is copied into each writer, so begin can run again and a writer doesn't depend on
    // the property that made it.
    return {std::move(name), [get = std::move(get), set = std::move(set), to]() -> Writer {
                double from = get();
                return [set, from, to](double p) { set(from + (to - from) * p); };
            }};
}

TweenProperty TweenProperty::number(std::string name, double& field, double to) {
    double* target = &field;
    return accessor(
        std::move(name), [target] { return *target; }, [target](double v) { *target = v; }, to);
}

TweenProperty TweenProperty::shortRotation(std::string name, double& degrees, double to) {
    double* target = &degrees;
    return {std::move(name), [target, to]() -> Writer {
                double from = *target;
                // From 350 to 10 the difference of -340 becomes a turn of 20, so the angle runs up
                // towards 370.
                double turn = std::remainder(to - from, 360.0); // in [-180, 180]
                if (turn == -180) turn = 180;
                // Progress 1 writes the target itself, so that run ends on 10 rather than 370.
                return [target, from, turn, to](double p) { *target = p == 1 ? to : from + turn * p; };
            }};
}

TweenProperty TweenProperty::tint(ColorTransform& transform, uint32_t rgb, double amount) {
    ColorTransform* target = &transform;
    // The end colours are fixed here, while the start ones are read in begin.
    ColorTransform end = ColorTransform::tint(rgb, amount);
    return {"tint", [target, end]() -> Writer {
                ColorTransform from = *target;
                return [target, from, end](double p) {
                    auto mix = [p](double a, double b) { return a + (b - a) * p; };
                    *target = {mix(from.redMultiplier, end.redMultiplier),
                               mix(from.greenMultiplier, end.greenMultiplier),
                               mix(from.blueMultiplier, end.blueMultiplier),
                               mix(from.alphaMultiplier, end.alphaMultiplier),
                               mix(from.redOffset, end.redOffset),
                               mix(from.greenOffset, end.greenOffset),
                               mix(from.blueOffset, end.blueOffset),
                               mix(from.alphaOffset, end.alphaOffset)};
                };
            }};
}

TweenProperty TweenProperty::fade(double& alpha, bool& visible, double to) {
    double* opacity = &alpha;
    bool* shown = &visible;
    return {"alpha", [opacity, shown, to]() -> Writer {
                double from = *opacity;
                // A fade to 0 leaves visibility alone until the first write, which then shows the
                // object only while its opacity is above 0.
                if (to > 0) *shown = true;
                return [opacity, shown, from, to](double p) {
                    *opacity = from + (to - from) * p;
                    *shown = to > 0 || *opacity > 0;
                };
            }};
}

} // namespace platform
