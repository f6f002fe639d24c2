#pragma once

#include "StereoBuffer.h"

namespace audiosynth {

// Ping-pong echo: each repeat bounces to the other side, a little darker and quieter.
// Returns only the wet signal, as long as the input.
StereoBuffer echo(const StereoBuffer& in, double delaySeconds, double feedback);

} // namespace audiosynth
