#include "media/Music.h"

#include "media/Audio.h"
#include "platform/AudioMixer.h"

namespace zarn::media {

// Constant-initialised, so tracks made during start-up find it ready.
constinit std::vector<std::shared_ptr<Music>> Music::musicInstanceList;

namespace {

// Music loops by restarting; this many repeats outlasts any session.
constexpr int LOOP_REPEATS = 9999;

} // namespace

std::shared_ptr<Music> Music::create(std::shared_ptr<platform::Sound> sound) {
    std::shared_ptr<Music> music(new Music);
    music->sound = std::move(sound);
    musicInstanceList.push_back(music);
    return music;
}

void Music::setChannel(std::shared_ptr<platform::SoundChannel> channel) {
    if (!channel) return;
    _channel = std::move(channel);
    _channel->onComplete = [track = weak_from_this()] {
        if (const auto music = track.lock()) music->restart();
    };
}

void Music::restart() {
    // A track on its way out ends here rather than coming back at full volume.
    if (_fadingOut) {
        remove();
        return;
    }
    const auto keptSound = sound;
    const double volume = Audio::musicVol * Audio::musicVol_user;
    const auto loop = [&]() -> std::shared_ptr<platform::SoundChannel> {
        platform::AudioMixer* mixer = Audio::_mixer();
        return mixer ? mixer->play(keptSound, platform::ChannelGroup::Music, 0, LOOP_REPEATS, volume)
                     : nullptr;
    };
    auto looping = loop();
    if (!looping) {
        Audio::restartAudio(); // this track goes too; its sound is kept for the retry
        looping = loop();
        if (looping) sound = keptSound;
    }
    // Held, not adopted: the loop does not restart again.
    if (looping) _channel = std::move(looping);
}

void Music::remove() {
    if (_channel) {
        _channel->onComplete = nullptr;
        _channel->stop();
    }
    sound = nullptr;
}

void Music::fadeOut(double seconds) {
    if (!_channel) return;
    Audio::_completeFades(*_channel);
    _fadingOut = true;
    Audio::_fadeChannel(_channel, 0, seconds, [track = weak_from_this()] {
        if (const auto music = track.lock()) music->remove();
    });
}

} // namespace zarn::media
