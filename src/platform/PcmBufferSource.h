#pragma once

#include "platform/PcmSource.h"

#include <memory>
#include <vector>

namespace platform {

// Reads a fully decoded sound that several channels may play at once.
class PcmBufferSource : public PcmSource {
public:
    PcmBufferSource(std::shared_ptr<const std::vector<float>> samples, int channels, int sampleRate);

    int channels() const override { return _channels; }
    int sampleRate() const override { return _sampleRate; }
    int64_t frameCount() const override { return _frameCount; }
    int read(float* out, int frames) override;
    bool seek(int64_t frame) override;

private:
    std::shared_ptr<const std::vector<float>> _samples;
    int _channels;
    int _sampleRate;
    int64_t _frameCount;
    int64_t _cursor = 0;
};

} // namespace platform
