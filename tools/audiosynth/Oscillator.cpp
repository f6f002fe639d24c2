#include "Oscillator.h"

#include <cmath>
#include <numbers>

namespace audiosynth {
namespace {

double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wrap(double phase) {
    return phase - std::floor(phase);
}

} // namespace

double oscillate(Wave wave, double phase, double dt, double duty) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(2.0 * std::numbers::pi * phase);
    case Wave::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Wave::Square: {
        // Less than half high means an offset; taking it out keeps the mix centred on zero.
        double v = (phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
        return v + polyBlep(phase, dt) - polyBlep(wrap(phase - duty + 1.0), dt);
    }
    case Wave::Triangle:
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Noise:
        break; // noise needs a random stream; the voice draws it
    }
    return 0.0;
}

} // namespace audiosynth
