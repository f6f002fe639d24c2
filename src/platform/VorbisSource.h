#pragma once

#include "platform/PcmSource.h"

#include <memory>
#include <vector>

struct stb_vorbis;

namespace platform {

// Decodes an Ogg Vorbis file held in memory while it plays, so long music never sits decoded in memory.
class VorbisSource : public PcmSource {
public:
    // nullptr when the bytes are not a readable Ogg Vorbis stream.
    static std::unique_ptr<VorbisSource> open(std::shared_ptr<const std::vector<uint8_t>> bytes);
    ~VorbisSource() override;
    VorbisSource(const VorbisSource&) = delete;
    VorbisSource& operator=(const VorbisSource&) = delete;

    int channels() const override { return _channels; }
    int sampleRate() const override { return _sampleRate; }
    int64_t frameCount() const override { return _frameCount; }
    int read(float* out, int frames) override;
    bool seek(int64_t frame) override;

private:
    VorbisSource(std::shared_ptr<const std::vector<uint8_t>> bytes, stb_vorbis* decoder);

    std::shared_ptr<const std::vector<uint8_t>> _bytes; // the decoder reads from these
    stb_vorbis* _decoder;
    int _channels;
    int _sampleRate;
    int64_t _frameCount;
};

} // namespace platform
