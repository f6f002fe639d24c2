#pragma once

#include "platform/AudioMixer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

struct AudioOptions {
    // Open no device at all (headless runs); playback then advances with the times given to poll().
    bool silent = false;
    int sampleRate = 44100;
    int bufferFrames = 1024;
};

// Owns the sound device and feeds it from the game's AudioMixer. When no device can be opened, the
// mixer plays on silently at the pace of poll(), so positions and completions go on as with one.
class AudioDevice {
public:
    explicit AudioDevice(const AudioOptions& options = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The device created first and still alive; a second one at the same time opens silently.
    static AudioDevice* current();

    AudioMixer& mixer() { return *_mixer; }
    bool hasDevice() const { return _hasDevice; }
    // Nothing on this platform keeps sounds from the game, so stopping every sound always may.
    bool soundsAccessible() const { return true; }

    // Once per frame step, with the frame clock's milliseconds: delivers completions, and without a
    // device first plays (silently) the time passed since the previous poll.
    void poll(int64_t nowMs);

private:
    bool _open(const AudioOptions& options);
    static void _feed(void* device, uint8_t* stream, int bytes);

    bool _hasDevice = false;
    std::unique_ptr<AudioMixer> _mixer;
    std::optional<int64_t> _silentSinceMs;
    int64_t _silentFrames = 0;
    std::vector<float> _silentBuffer;
};

} // namespace platform
