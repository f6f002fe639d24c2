#pragma once

#include <cstddef>

namespace audiosynth {

// Attack rises linearly; decay and release fall exponentially, which sounds like a struck or
// plucked thing dying away rather than a ramp.
struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.05; // seconds, level 0..1

    // When the level has fallen below hearing and a note held for gate seconds can stop.
    double end(double gate) const;
};

// Walks an envelope sample by sample for one note (a running product, not an exp() per sample).
class EnvelopeRun {
public:
    EnvelopeRun(const Envelope& envelope, double gate, double sampleRate);
    double next(); // level of the next sample

private:
    size_t at_ = 0, attackFrames_, gateFrames_;
    double sustain_, decayLeft_ = 1, decayFactor_, releaseFactor_, level_ = 0;
};

} // namespace audiosynth
