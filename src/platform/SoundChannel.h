#pragma once

#include "platform/AudioVoice.h"

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// Effects and music draw on separate sets of channels, so a burst of effects can never take music's.
enum class ChannelGroup { Effect, Music };

// A sound playing (or played) on one mixer channel. Use it on the main thread; the mixer plays it on the
// audio thread. It stays valid after the sound ends or is stopped, and then reports where it stopped.
class SoundChannel {
public:
    // Called from AudioMixer::poll on the main thread when the sound played to its end (not when stopped).
    std::function<void()> onComplete;

    // Milliseconds from the beginning of the sound (it goes back with each repeat).
    double position() const;
    double volume() const;
    // 0..1, at any time; the change is heard within a few milliseconds, without a click.
    void setVolume(double volume);
    // Ends playback at once; the completion is not called.
    void stop();
    bool isPlaying() const;

private:
    friend class AudioMixer;
    enum class State { Playing, Stopped, Completed };

    SoundChannel(std::shared_ptr<std::mutex> lock, ChannelGroup group, AudioVoice voice);

    std::shared_ptr<std::mutex> _lock; // the mixer's
    const ChannelGroup _group;
    AudioVoice _voice;             // guarded by _lock
    State _state = State::Playing; // guarded by _lock
};

} // namespace platform
