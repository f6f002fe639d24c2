#pragma once

#include <cstdint>

namespace platform {

// A sound's samples as interleaved 32-bit float frames, read in order from any starting frame.
class PcmSource {
public:
    virtual ~PcmSource() = default;

    virtual int channels() const = 0;
    virtual int sampleRate() const = 0;
    virtual int64_t frameCount() const = 0;

    // Reads up to `frames` frames into `out` (frames * channels() floats). Returns fewer only at the
    // end of the sound or where its data is damaged.
    virtual int read(float* out, int frames) = 0;

    // Moves the read position to `frame`; false if the source cannot get there.
    virtual bool seek(int64_t frame) = 0;
};

} // namespace platform
