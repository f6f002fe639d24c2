/*
 * Apart from the constructor, each method holds the mixer's lock, since the audio thread uses the
 * same voice.
 */
#include "platform/SoundChannel.h"

namespace platform {

SoundChannel::SoundChannel(std::shared_ptr<std::mutex> lock, ChannelGroup group, AudioVoice voice)
    : _lock(std::move(lock)), _group(group), _voice(std::move(voice)) {
    // A voice with nothing left to play never counts as playing.
    if (_voice.ended()) _state = State::Completed;
}

double SoundChannel::position() const {
    std::lock_guard guard(*_lock);
    return _voice.positionMs();
}

double SoundChannel::volume() const {
    std::lock_guard guard(*_lock);
    return _voice.volume();
}

void SoundChannel::setVolume(double volume) {
    std::lock_guard guard(*_lock);
    _voice.setVolume(volume);
}

void SoundChannel::stop() {
    std::lock_guard guard(*_lock);
    // A completed channel stays Completed.
    if (_state == State::Playing) _state = State::Stopped;
}

bool SoundChannel::isPlaying() const {
    std::lock_guard guard(*_lock);
    return _state == State::Playing;
}

} // namespace platform
