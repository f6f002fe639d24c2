#pragma once

namespace audiosynth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One band-limited oscillator sample at phase in [0, 1); dt is the phase step per sample
// (PolyBLEP smooths the jumps of square and saw so high notes do not alias harshly).
double oscillate(Wave wave, double phase, double dt, double duty);

} // namespace audiosynth
