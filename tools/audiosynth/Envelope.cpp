#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace audiosynth {
namespace {
// exp(-DECAY_RATE) and exp(-RELEASE_RATE): what is left after the stated decay and release times.
constexpr double DECAY_RATE = 5.0;
constexpr double RELEASE_RATE = 6.9;

double factorPerSample(double rate, double seconds, double sampleRate) {
    return seconds > 0 ? std::exp(-rate / (seconds * sampleRate)) : 0.0;
}
} // namespace

double Envelope::end(double gate) const {
    // Twice the release leaves 1e-6 of the level, so cutting the voice there makes no click.
    double stop = gate + 2.0 * release;
    // A percussive note (no sustain) is silent long before a long gate closes.
    if (sustain <= 0 && decay > 0) stop = std::min(stop, attack + decay * 2.8);
    return std::max(stop, attack);
}

EnvelopeRun::EnvelopeRun(const Envelope& e, double gate, double sampleRate)
    : attackFrames_(size_t(e.attack * sampleRate)), gateFrames_(size_t(gate * sampleRate)),
      sustain_(e.sustain), decayFactor_(e.decay > 0 ? factorPerSample(DECAY_RATE, e.decay, sampleRate) : 0.0),
      releaseFactor_(factorPerSample(RELEASE_RATE, e.release, sampleRate)) {}

double EnvelopeRun::next() {
    size_t i = at_++;
    if (i >= gateFrames_) return level_ *= i == gateFrames_ ? 1.0 : releaseFactor_;
    if (i < attackFrames_) return level_ = double(i) / attackFrames_;
    level_ = sustain_ + (1.0 - sustain_) * decayLeft_;
    decayLeft_ *= decayFactor_;
    return level_;
}

} // namespace audiosynth
