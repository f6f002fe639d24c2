/*
 * Serves frames from a shared sample buffer through a cursor of its own, so sources on one buffer
 * play independently. Positions count frames and are multiplied by the channel count to index
 * floats.
 */
#include "platform/PcmBufferSource.h"

#include <algorithm>

namespace platform {

PcmBufferSource::PcmBufferSource(std::shared_ptr<const std::vector<float>> samples, int channels,
                                 int sampleRate)
    : _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate),
      _frameCount(static_cast<int64_t>(_samples->size()) / channels) {}

int PcmBufferSource::read(float* out, int frames) {
    // With 1000 frames and the cursor at 900, a request for 256 gives 100, and the next gives 0.
    const int64_t count = std::clamp<int64_t>(_frameCount - _cursor, 0, frames);
    const float* from = _samples->data() + _cursor * _channels;
    std::copy(from, from + count * _channels, out);
    _cursor += count;
    return static_cast<int>(count);
}

bool PcmBufferSource::seek(int64_t frame) {
    // The end itself is a valid position.
    if (frame < 0 || frame > _frameCount) return false;
    _cursor = frame;
    return true;
}

} // namespace platform
