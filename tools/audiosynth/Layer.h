#pragma once

#include "Envelope.h"
#include "Filter.h"
#include "Oscillator.h"
#include "StereoBuffer.h"

#include <cstdint>
#include <vector>

namespace audiosynth {

// One sounding part of an effect or an instrument: oscillator, pitch movement, envelope, filter.
struct Layer {
    Wave wave = Wave::Sine;
    double duty = 0.5;                   // square: share of the cycle spent high
    double freq = 0;                     // Hz; 0 = the played note's pitch
    double ratio = 1;                    // multiple of the pitch
    double sweepFrom = 1, sweepTime = 0; // starts at sweepFrom x pitch and glides to it (seconds)
    std::vector<double> steps;           // semitone offsets stepped through, one per stepTime
    double stepTime = 0;                 // seconds
    double vibratoRate = 0, vibratoCents = 0, vibratoDelay = 0;
    double fmRatio = 0, fmIndex = 0, fmDecay = 0; // sine modulator; its depth halves every fmDecay s
    int unison = 1;                               // detuned copies spread across the stereo field
    double unisonCents = 0;
    Envelope env;
    double length = 0.1; // gate of an effect layer (seconds)
    double delay = 0;    // start of an effect layer (seconds)
    FilterType filter = FilterType::None;
    double cutoff = 20000, cutoffTo = 0, cutoffTime = 0; // Hz, optional sweep to cutoffTo
    double q = 0.707;
    double gainDb = 0;
    double pan = 0; // -1 left .. 1 right
};

// How one play of a layer differs: the pitch it plays and the variation of an effect member.
struct Performance {
    double pitch = 440;  // Hz of the note (ignored by layers with a fixed freq)
    double gate = 0.1;   // seconds the note is held
    double velocity = 1; // amplitude factor
    double pitchScale = 1, speed = 1, toneScale = 1;
    uint64_t seed = 1; // noise stream
};

// Renders the layer from its own start into a fresh stereo buffer.
StereoBuffer renderLayer(const Layer& layer, const Performance& play);

} // namespace audiosynth
