/*
 * Measures and shapes the level of finished sample vectors; trimSilence() and normalise() work in
 * place on one channel, while softLimit() maps a single sample and keeps no state.
 */
#include "Loudness.h"

#include "StereoBuffer.h"

#include <algorithm>
#include <cmath>

namespace audiosynth {
namespace {
constexpr float KNEE = 0.7f;
constexpr double SILENCE = 1e-4; // -80 dB of the peak
constexpr double FADE_SECONDS = 0.005;
} // namespace

double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}

void trimSilence(std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    size_t end = samples.size();
    // The test includes equality, so an all-zero buffer, whose peak is 0, is trimmed to nothing.
    while (end > 0 && std::abs(samples[end - 1]) <= peak * SILENCE)
        --end;
    samples.resize(end);
    size_t fade = std::min(end, size_t(FADE_SECONDS * SAMPLE_RATE));
    for (size_t i = 0; i < fade; ++i)
        samples[end - 1 - i] *= float(i) / fade;
}

void normalise(std::vector<float>& samples, double loudnessDb) {
    double level = rms(samples);
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    // Silent or empty input has no level to divide by and stays as it is.
    if (level <= 0 || peak <= 0) return;
    double gain = std::min(std::pow(10.0, loudnessDb / 20.0) / level, PEAK_LIMIT / double(peak));
    for (float& s : samples)
        s = float(s * gain);
}

float softLimit(float x) {
    float a = std::abs(x);
    if (a <= KNEE) return x;
    // The curve leaves the knee with slope 1 and flattens out: an input of 1.0 comes out near
    // 0.875.
    float room = PEAK_LIMIT - KNEE;
    return std::copysign(KNEE + room * std::tanh((a - KNEE) / room), x);
}

} // namespace audiosynth
