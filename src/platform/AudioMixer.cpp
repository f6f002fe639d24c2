/*
 * Keeps one list of channels, which play() extends and mix() sums into the output, both under the
 * same lock. A channel that ends is at first only marked, as Completed by mix() or as Stopped by
 * stopAll(). The next poll() takes marked channels off the list, frees their decoders and calls
 * onComplete for the completed ones.
 */
#include "platform/AudioMixer.h"

#include <SDL.h>
#include <algorithm>

namespace platform {

AudioMixer::AudioMixer(int sampleRate, int effectChannels, int musicChannels)
    : _sampleRate(sampleRate), _effectChannels(effectChannels), _musicChannels(musicChannels) {}

std::shared_ptr<SoundChannel> AudioMixer::play(const std::shared_ptr<Sound>& sound, ChannelGroup group,
                                               double startMs, int repeats, double volume) {
    if (!sound) return nullptr;
    auto source = sound->openSource();
    if (!source) return nullptr;
    // Built before the lock is taken: the constructor already reads the first block, and the audio
    // thread would have to wait for it.
    AudioVoice voice(std::move(source), _sampleRate, startMs, repeats, volume);

    std::lock_guard guard(*_lock);
    const int limit = group == ChannelGroup::Music ? _musicChannels : _effectChannels;
    // Only channels still playing count, so an ended one gives up its place even before poll()
    // removes it.
    if (_playingCount(group) >= limit) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "no free %s channel: sound dropped",
                    group == ChannelGroup::Music ? "music" : "effect");
        return nullptr;
    }
    auto channel = std::shared_ptr<SoundChannel>(new SoundChannel(_lock, group, std::move(voice)));
    _channels.push_back(channel);
    return channel;
}

void AudioMixer::stopAll() {
    std::lock_guard guard(*_lock);
    for (auto& channel : _channels)
        if (channel->_state == SoundChannel::State::Playing) channel->_state = SoundChannel::State::Stopped;
}

void AudioMixer::mix(float* out, int frames) {
    // Voices add to the buffer, so it has to start as silence.
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard guard(*_lock);
    for (auto& channel : _channels) {
        if (channel->_state != SoundChannel::State::Playing) continue;
        // A voice started at or past its end returns false on its first call, and so still gets
        // its completion.
        if (!channel->_voice.mixInto(out, frames)) channel->_state = SoundChannel::State::Completed;
    }
}

void AudioMixer::poll() {
    std::vector<std::shared_ptr<SoundChannel>> ended;
    {
        std::lock_guard guard(*_lock);
        // Stable, so completions are called in the order in which the sounds were started.
        auto playing = std::stable_partition(_channels.begin(), _channels.end(), [](const auto& channel) {
            return channel->_state == SoundChannel::State::Playing;
        });
        ended.assign(std::make_move_iterator(playing), std::make_move_iterator(_channels.end()));
        _channels.erase(playing, _channels.end());
        for (auto& channel : ended)
            channel->_voice.release();
    }
    // Outside the lock: a completion may well start another sound.
    for (auto& channel : ended)
        if (channel->_state == SoundChannel::State::Completed && channel->onComplete) channel->onComplete();
}

int AudioMixer::_playingCount(ChannelGroup group) const {
    return static_cast<int>(std::count_if(_channels.begin(), _channels.end(), [group](const auto& channel) {
        return channel->_group == group && channel->_state == SoundChannel::State::Playing;
    }));
}

} // namespace platform
