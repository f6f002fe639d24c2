/*
 * Connects SDL_mixer's music hook to the AudioMixer, so that the audio thread pulls frames through
 * _feed while the main thread calls poll(). The constructor leaves a mixer behind in either case:
 * _open makes one at the device's rate, and without a device one is made at the requested rate and
 * advanced by poll().
 */
#include "platform/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>

namespace platform {

namespace {

AudioDevice* currentDevice = nullptr;
constexpr int SILENT_BLOCK_FRAMES = 4096;

} // namespace

AudioDevice::AudioDevice(const AudioOptions& options) {
    const bool first = currentDevice == nullptr;
    if (first) currentDevice = this;
    _hasDevice = first && !options.silent && _open(options);
    if (!_hasDevice) _mixer = std::make_unique<AudioMixer>(options.sampleRate);
}

AudioDevice::~AudioDevice() {
    if (_hasDevice) {
        // Must come before the members are destroyed, since _feed reads _mixer on the audio
        // thread.
        Mix_HookMusic(nullptr, nullptr); // waits for a running feed to return
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (currentDevice == this) currentDevice = nullptr;
}

AudioDevice* AudioDevice::current() {
    return currentDevice;
}

bool AudioDevice::_open(const AudioOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "no audio, playing silently: %s", SDL_GetError());
        return false;
    }
    // Our mixer writes stereo float, so only the rate may differ from what we ask for.
    if (Mix_OpenAudioDevice(options.sampleRate, AUDIO_F32SYS, 2, options.bufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) < 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "no audio device, playing silently: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_F32SYS || channels != 2 || rate <= 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "audio device format unusable, playing silently");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may run at another rate than requested, say 48000 instead of 44100, and voices
    // resample to the rate given here. The hook is set afterwards because _feed needs the mixer in
    // place.
    _mixer = std::make_unique<AudioMixer>(rate);
    Mix_HookMusic(&AudioDevice::_feed, this);
    return true;
}

void AudioDevice::_feed(void* device, uint8_t* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    // A stereo float frame takes 8 bytes, so 8192 bytes ask for 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    static_cast<AudioDevice*>(device)->_mixer->mix(out, frames);
    std::for_each(out, out + 2 * frames, [](float& sample) { sample = std::clamp(sample, -1.0f, 1.0f); });
}

void AudioDevice::poll(int64_t nowMs) {
    if (!_hasDevice) {
        if (!_silentSinceMs) _silentSinceMs = nowMs;
        // Counted from the first poll rather than the previous one, so rounding never adds up: at
        // 44100 Hz, 16 ms makes 705 frames and 32 ms makes 1411, so the second step mixes 706. If
        // the clock steps back, the count is negative and nothing is mixed.
        const int64_t due = (nowMs - *_silentSinceMs) * _mixer->sampleRate() / 1000 - _silentFrames;
        _silentBuffer.resize(2 * SILENT_BLOCK_FRAMES);
        for (int64_t left = due; left > 0; left -= SILENT_BLOCK_FRAMES)
            _mixer->mix(_silentBuffer.data(), static_cast<int>(std::min<int64_t>(left, SILENT_BLOCK_FRAMES)));
        _silentFrames += std::max<int64_t>(due, 0);
    }
    _mixer->poll();
}

} // namespace platform
