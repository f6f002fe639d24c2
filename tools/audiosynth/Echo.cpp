/*
 * Uses the wet buffer as its own delay line: frame i reads input and output from d frames earlier,
 * so each side feeds the other.
 */
#include "Echo.h"

#include "Filter.h"

#include <algorithm>

namespace audiosynth {

StereoBuffer echo(const StereoBuffer& in, double delaySeconds, double feedback) {
    StereoBuffer wet;
    wet.ensure(in.frames());
    // At least one frame, so the loop reads only wet frames already written.
    size_t d = std::max<size_t>(1, size_t(delaySeconds * SAMPLE_RATE));
    Filter darkL, darkR;
    darkL.set(FilterType::LowPass1, 3500, 0.7, SAMPLE_RATE);
    darkR.set(FilterType::LowPass1, 3500, 0.7, SAMPLE_RATE);
    for (size_t i = d; i < in.frames(); ++i) {
        double x = (in.left[i - d] + in.right[i - d]) * 0.5;
        wet.left[i] = float(darkL.process(x + feedback * wet.right[i - d]));
        wet.right[i] = float(darkR.process(feedback * wet.left[i - d]));
    }
    return wet;
}

} // namespace audiosynth
