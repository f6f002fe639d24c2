#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace audiosynth {
namespace {
// exp(-DECAY_RATE) and exp(-RELEASE_RATE): what is left after the stated decay and release times.
constexpr double DECAY_RATE = 5.0;
constexpr double RELEASE_RATE = 6.9;
} // namespace

double Envelope::held(double t) const {
    if (t < attack) return t / attack;
    if (decay <= 0) return sustain;
    return sustain + (1.0 - sustain) * std::exp(-DECAY_RATE * (t - attack) / decay);
}

double Envelope::level(double t, double gate) const {
    if (t < 0) return 0;
    if (t < gate) return held(t);
    if (release <= 0) return 0;
    return held(gate) * std::exp(-RELEASE_RATE * (t - gate) / release);
}

double Envelope::end(double gate) const {
    // Twice the release leaves 1e-6 of the level, so cutting the voice there makes no click.
    double stop = gate + 2.0 * release;
    // A percussive note (no sustain) is silent long before a long gate closes.
    if (sustain <= 0 && decay > 0) stop = std::min(stop, attack + decay * 2.8);
    return std::max(stop, attack);
}

} // namespace audiosynth
