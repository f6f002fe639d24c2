#pragma once

#include "platform/PcmSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A loaded sound (WAV or Ogg Vorbis) that any number of channels can play. Short sounds are decoded once
// at load; long ones stay encoded and are decoded by each channel while it plays.
class Sound {
public:
    // nullptr (and a warning in the log) when the file is missing, unreadable or not a sound.
    static std::shared_ptr<Sound> loadFile(const std::string& path);
    static std::shared_ptr<Sound> loadMemory(std::vector<uint8_t> bytes);

    int channels() const { return _channels; }
    int sampleRate() const { return _sampleRate; }
    int64_t frameCount() const { return _frameCount; }
    double lengthMs() const { return static_cast<double>(_frameCount) * 1000.0 / _sampleRate; }

    // A fresh reader positioned at the first frame; nullptr only if the encoded data cannot be reopened.
    std::unique_ptr<PcmSource> openSource() const;

private:
    Sound(int channels, int sampleRate, int64_t frameCount, std::shared_ptr<const std::vector<float>> samples,
          std::shared_ptr<const std::vector<uint8_t>> encoded);
    static std::shared_ptr<Sound> _decode(std::vector<uint8_t> bytes);
    static std::shared_ptr<Sound> _decodeWav(const std::vector<uint8_t>& bytes);
    static std::shared_ptr<Sound> _decodeVorbis(std::vector<uint8_t> bytes);

    int _channels;
    int _sampleRate;
    int64_t _frameCount;
    std::shared_ptr<const std::vector<float>> _samples;   // when decoded at load
    std::shared_ptr<const std::vector<uint8_t>> _encoded; // when decoded while playing
};

} // namespace platform
