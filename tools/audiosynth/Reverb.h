#pragma once

#include "StereoBuffer.h"

namespace audiosynth {

// A small Schroeder-Moorer room (eight damped combs and four all-passes per channel, the right
// channel slightly longer for width). Returns only the wet signal, as long as the input.
StereoBuffer reverberate(const StereoBuffer& in, double room, double damp);

} // namespace audiosynth
