#pragma once

namespace audiosynth {

// Attack rises linearly; decay and release fall exponentially, which sounds like a struck or
// plucked thing dying away rather than a ramp.
struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.05; // seconds, level 0..1

    // Level at time t (seconds) of a note held for gate seconds.
    double level(double t, double gate) const;
    // When the level has fallen below hearing and the voice can stop.
    double end(double gate) const;

private:
    double held(double t) const;
};

} // namespace audiosynth
