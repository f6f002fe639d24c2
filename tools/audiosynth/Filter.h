#pragma once

namespace audiosynth {

enum class FilterType { None, LowPass1, HighPass1, LowPass, HighPass, BandPass };

// One-pole (6 dB/octave) or biquad (12 dB/octave, RBJ cookbook) filter on one channel.
class Filter {
public:
    void set(FilterType type, double cutoff, double q, double sampleRate);
    double process(double x);

private:
    FilterType type_ = FilterType::None;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace audiosynth
