#pragma once

#include <vector>

namespace audiosynth {

constexpr float PEAK_LIMIT = 0.891f; // -1 dBFS: room for the encoder's overshoot

double rms(const std::vector<float>& samples);
// Cuts the inaudible end and fades the last few milliseconds so the cut never clicks.
void trimSilence(std::vector<float>& samples);
// Scales to the target RMS (dBFS), less if that would push a peak past PEAK_LIMIT.
void normalise(std::vector<float>& samples, double loudnessDb);
// Bends samples above the knee smoothly towards PEAK_LIMIT; continuous, so loops stay click-free.
float softLimit(float x);

} // namespace audiosynth
