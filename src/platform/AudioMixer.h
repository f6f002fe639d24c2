#pragma once

#include "platform/Sound.h"
#include "platform/SoundChannel.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// Our own mixer of every sound the game plays: several music tracks audible at once (cross-fades) and
// effects, each on a channel of its group with its start position, repeats, volume and position.
// The audio thread (or a test) pulls frames with mix(); everything else belongs to the main thread,
// where poll() delivers completions.
class AudioMixer {
public:
    static constexpr int EFFECT_CHANNELS = 32;
    // Cross-fades overlap: each change of track leaves the old one fading out for seconds.
    static constexpr int MUSIC_CHANNELS = 16;

    explicit AudioMixer(int sampleRate = 44100, int effectChannels = EFFECT_CHANNELS,
                        int musicChannels = MUSIC_CHANNELS);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Plays `sound` from `startMs`, going back there `repeats` more times, at `volume` (0..1).
    // nullptr when there is no sound or no free channel in its group (then only this sound is dropped).
    std::shared_ptr<SoundChannel> play(const std::shared_ptr<Sound>& sound, ChannelGroup group,
                                       double startMs = 0, int repeats = 0, double volume = 1);
    // Stops every channel of both groups; no completions follow.
    void stopAll();

    // Writes the next `frames` interleaved stereo frames (the sum of all playing channels). Any thread.
    void mix(float* out, int frames);
    // Calls the completions of channels that ended since the last poll and frees channels that ended.
    void poll();

    int sampleRate() const { return _sampleRate; }

private:
    int _playingCount(ChannelGroup group) const; // with the lock held

    const int _sampleRate;
    const int _effectChannels;
    const int _musicChannels;
    std::shared_ptr<std::mutex> _lock = std::make_shared<std::mutex>();
    // Guarded by _lock. Only the main thread adds or removes entries, so channels are never freed on
    // the audio thread.
    std::vector<std::shared_ptr<SoundChannel>> _channels;
};

} // namespace platform
