/*
 * Computes filter coefficients in set() and applies them one sample at a time in process(), which
 * keeps the last two inputs and outputs as state. set() leaves that state alone, so a caller can
 * retune in the middle of a signal without restarting the filter.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiosynth {

void Filter::set(FilterType type, double cutoff, double q, double sampleRate) {
    type_ = type;
    double f = std::clamp(cutoff, 10.0, sampleRate * 0.45);
    double w = 2.0 * std::numbers::pi * f / sampleRate;
    if (type == FilterType::LowPass1 || type == FilterType::HighPass1) {
        double p = std::exp(-w);
        a1_ = -p;
        // Scaled for unity gain in the passband: at zero frequency the low-pass gives (1 - p) / (1
        // - p) = 1, and the high-pass reaches 1 at half the sample rate.
        b0_ = type == FilterType::LowPass1 ? 1.0 - p : (1.0 + p) / 2.0;
        b1_ = type == FilterType::LowPass1 ? 0.0 : -(1.0 + p) / 2.0;
        b2_ = a2_ = 0;
        return;
    }
    double cosw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(q, 0.1));
    double a0 = 1.0 + alpha;
    switch (type) {
    case FilterType::LowPass:
        b0_ = b2_ = (1.0 - cosw) / 2.0 / a0;
        b1_ = (1.0 - cosw) / a0;
        break;
    case FilterType::HighPass:
        b0_ = b2_ = (1.0 + cosw) / 2.0 / a0;
        b1_ = -(1.0 + cosw) / a0;
        break;
    case FilterType::BandPass:
        b0_ = alpha / a0;
        b1_ = 0;
        b2_ = -alpha / a0;
        break;
    default:
        b0_ = 1, b1_ = b2_ = 0;
        break;
    }
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

double Filter::process(double x) {
    if (type_ == FilterType::None) return x;
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x;
    y2_ = y1_, y1_ = y;
    return y;
}

} // namespace audiosynth
