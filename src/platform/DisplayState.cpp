/*
 * Flattens colour transforms and filter lists into the values that state equality compares.
 * Doubles are compared by bit pattern, so 0.0 and -0.0 count as different.
 */
#include "platform/DisplayState.h"

namespace platform {

void DisplayState::add(const ColorTransform& c) {
    add(c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier, c.redOffset, c.greenOffset,
        c.blueOffset, c.alphaOffset);
}

void DisplayState::add(const std::vector<Filter>& filters) {
    // The count and each type index precede the fields, so a blur and a glow with equal numbers
    // still differ. A new filter type needs its own branch below, or changes to its settings would
    // go unnoticed.
    addId(filters.size());
    for (const Filter& filter : filters) {
        addId(filter.index());
        if (const auto* blur = std::get_if<BlurFilter>(&filter)) {
            add(blur->blurX, blur->blurY, blur->quality);
        } else if (const auto* glow = std::get_if<GlowFilter>(&filter)) {
            add(glow->color, glow->alpha, glow->blurX, glow->blurY, glow->strength, glow->quality,
                glow->inner, glow->knockout);
        } else if (const auto* shadow = std::get_if<DropShadowFilter>(&filter)) {
            add(shadow->distance, shadow->angle, shadow->color, shadow->alpha, shadow->blurX, shadow->blurY,
                shadow->strength, shadow->quality, shadow->inner, shadow->knockout, shadow->hideObject);
        }
    }
}

} // namespace platform
