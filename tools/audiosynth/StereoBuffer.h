#pragma once

#include <cstddef>
#include <vector>

namespace audiosynth {

constexpr int SAMPLE_RATE = 44100;

// Two channels of float samples, grown on demand as voices are added into it.
struct StereoBuffer {
    std::vector<float> left, right;

    size_t frames() const { return left.size(); }
    void ensure(size_t frames) {
        if (left.size() < frames) left.resize(frames), right.resize(frames);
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
