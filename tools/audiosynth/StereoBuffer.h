#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace audiosynth {

constexpr int SAMPLE_RATE = 44100;

// Constant-power panning: pan -1 is hard left, 0 the centre (each side at 1/sqrt 2), 1 hard right.
inline double panLeftGain(double pan) {
    return std::cos((pan + 1.0) * 0.25 * std::numbers::pi);
}
inline double panRightGain(double pan) {
    return std::sin((pan + 1.0) * 0.25 * std::numbers::pi);
}

// Two channels of float samples, grown on demand as voices are added into it.
struct StereoBuffer {
    std::vector<float> left, right;

    size_t frames() const { return left.size(); }
    void ensure(size_t frames) {
        if (left.size() < frames) left.resize(frames), right.resize(frames);
    }
    // Adds other into this from frame offset on, wrapping round past the end: how a sound that
    // rings past the end of a loop is heard when the loop starts again.
    void mixLooped(const StereoBuffer& other, size_t offset) {
        for (size_t i = 0, at = offset % frames(); i < other.frames();
             ++i, at = at + 1 == frames() ? 0 : at + 1) {
            left[at] += other.left[i];
            right[at] += other.right[i];
        }
    }
    // Adds other into this from frame offset on, scaled by gains for each channel.
    void mix(const StereoBuffer& other, size_t offset, double gainLeft, double gainRight) {
        ensure(offset + other.frames());
        for (size_t i = 0; i < other.frames(); ++i) {
            left[offset + i] += float(other.left[i] * gainLeft);
            right[offset + i] += float(other.right[i] * gainRight);
        }
    }
};

} // namespace audiosynth
