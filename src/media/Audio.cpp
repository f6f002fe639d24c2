/*
 * Keeps the sound state in statics and turns each change into mixer calls and volume tweens.
 * playMusic() replaces `musicPlayer` with a new Music, which starts silent and fades in while the
 * old one fades out and then removes itself. Volume setters update the products and ease the
 * current track to the new level. The frame listener set up by activate() polls the device,
 * through which a finished channel gets to Music::restart().
 */
#include "media/Audio.h"

#include "platform/AsciiCase.h"
#include "platform/AudioDevice.h"
#include "platform/Runtime.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace zarn::media {

std::string Audio::lastMusic;
std::optional<SoundAsset> Audio::lastMusicClass;
double Audio::musicVol = 1;
double Audio::musicVol_user = 1;
double Audio::musicVolume = 1;
double Audio::soundFxVol = 1;
double Audio::soundFxVol_user = 1;
double Audio::soundFxVolume = 1;
// Starts as a track without sound or channel, so the methods here need no null test and learn from
// channel() whether anything has played.
std::shared_ptr<Music> Audio::musicPlayer = Music::create();
double Audio::crossfadeDefault = 1;

namespace {

constexpr double STOP_FADE_SECONDS = 0.5;

// Owns the frame listener that polls the sound layer; a new activate replaces it.
std::shared_ptr<int> pollOwner;

// Limits a factor to 0..1: 1.7 gives 1 and -0.2 gives 0. NaN would pass through std::clamp, so it
// and the infinities give 0.
double volumeFactor(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

std::shared_ptr<platform::SoundChannel> startTrack(const std::shared_ptr<Music>& music, double startMs) {
    platform::AudioMixer* mixer = Audio::_mixer();
    if (!mixer) return nullptr;
    // Silent at first: it fades in while the old track fades out.
    music->setChannel(mixer->play(music->sound, platform::ChannelGroup::Music, startMs, 0, 0));
    // setChannel() ignores null, so a new track whose play failed still has no channel;
    // playMusic() takes that as failure.
    return music->channel();
}

} // namespace

void Audio::activate() {
    setMusicVolume(1);
    setsoundFxVolume(1);
    pollOwner = std::make_shared<int>(0);
    if (platform::Runtime* runtime = platform::Runtime::current())
        runtime->addFrameListener(pollOwner, [runtime] {
            // Looked up on each frame instead of captured, so the listener copes with a device
            // that appears or goes away later.
            if (platform::AudioDevice* device = platform::AudioDevice::current())
                device->poll(runtime->now());
        });
}

std::shared_ptr<platform::SoundChannel> Audio::playSound(const SoundAsset& sound) {
    platform::AudioMixer* mixer = _mixer();
    if (!mixer || !sound.sound) return nullptr;
    // The volume is fixed as the effect starts; later changes of the factors reach only new
    // effects.
    return mixer->play(sound.sound, platform::ChannelGroup::Effect, 0, 0, soundFxVol * soundFxVol_user);
}

void Audio::playMusic(const SoundAsset& track, std::optional<double> volume, double startMs) {
    if (!track.sound) {
        std::cerr << "Audio: the track \"" << track.name << "\" has no sound; the music stays as it is\n";
        return;
    }
    musicVolume = musicVol * musicVol_user;
    // A given volume is used as it is, not multiplied by the two factors.
    const double target = volume ? volumeFactor(*volume) : musicVolume;
    double start = startMs;
    if (!musicPlayer->channel())
        lastMusic.clear(); // nothing plays, so even the same track starts again
    else
        start = musicPlayer->channel()->position(); // playing or stopped, it tells where it stands

    const std::string name = platform::asciiLowerCase(track.name);
    // For the track already current this block is skipped, so a new volume or start position has
    // no effect.
    if (name != lastMusic) {
        musicPlayer->fadeOut();
        musicPlayer = Music::create(track.sound);
        if (!startTrack(musicPlayer, start)) {
            // No channel was to be had, so everything is stopped and the start tried once more.
            // restartAudio() also drops the sound of the track just made, hence the second
            // create().
            restartAudio();
            musicPlayer = Music::create(track.sound);
            startTrack(musicPlayer, start);
        }
        if (musicPlayer->channel()) _fadeChannel(musicPlayer->channel(), target, crossfadeDefault);
    }
    // Recorded even if nothing started: the next call then finds no channel, clears the name and
    // tries again.
    lastMusic = name;
    lastMusicClass = track;
}

void Audio::stopMusic() {
    musicPlayer->fadeOut(STOP_FADE_SECONDS);
    // Forgotten, so that asking for this track again plays it; lastMusicClass stays for reactivation.
    lastMusic.clear();
}

void Audio::restartAudio() {
    // Moved to a local list, which keeps the tracks alive through the loop and leaves the shared
    // list empty for new ones.
    const auto tracks = std::move(Music::musicInstanceList);
    Music::musicInstanceList.clear();
    // remove() clears a track's completion before stopping its channel, so the stop cannot set off
    // Music::restart().
    for (const auto& music : tracks)
        music->remove();
    if (platform::AudioMixer* mixer = _mixer()) mixer->stopAll();
}

void Audio::setMusicVolume(double v) {
    musicVol = volumeFactor(v);
    // A base of 0.5 and a player's factor of 0.8 give 0.4.
    musicVolume = musicVol * musicVol_user;
    // Muting silences every track at once, those fading out included (they end now).
    if (musicVol == 0)
        for (const auto& music : std::vector(Music::musicInstanceList))
            if (music->channel()) _completeFades(*music->channel());
    _fadeCurrentTo(musicVolume);
}

void Audio::setUserMusicVolume(double v) {
    musicVol_user = volumeFactor(v);
    musicVolume = musicVol * musicVol_user;
    _fadeCurrentTo(musicVolume);
}

void Audio::setsoundFxVolume(double v) {
    soundFxVol = volumeFactor(v);
    soundFxVolume = soundFxVol * soundFxVol_user;
}

void Audio::setUsersoundFxVolume(double v) {
    soundFxVol_user = volumeFactor(v);
    soundFxVolume = soundFxVol * soundFxVol_user;
}

void Audio::stopAllSounds() {
    platform::AudioDevice* device = platform::AudioDevice::current();
    // Acts on the mixer alone: unlike restartAudio(), it leaves the Music tracks in their list
    // with their sounds.
    if (device && device->soundsAccessible()) device->mixer().stopAll();
}

void Audio::_fadeCurrentTo(double volume) {
    // A track being stopped stays on its way out.
    if (musicPlayer->channel() && !musicPlayer->isFadingOut())
        _fadeChannel(musicPlayer->channel(), volume, crossfadeDefault);
}

void Audio::_fadeChannel(const std::shared_ptr<platform::SoundChannel>& channel, double to, double seconds,
                         std::function<void()> onComplete) {
    platform::Runtime* runtime = platform::Runtime::current();
    // With no tweens to run, the end state is set directly. The completion must still run, since
    // fadeOut() relies on it to remove the track.
    if (!runtime) {
        channel->setVolume(to);
        if (onComplete) onComplete();
        return;
    }
    // The accessors hold this bare pointer, so the channel has to live for as long as the tween
    // calls them.
    platform::SoundChannel* raw = channel.get();
    runtime->tweens.to(
        channel, seconds,
        {platform::TweenProperty::accessor(
            "volume", [raw] { return raw->volume(); }, [raw](double v) { raw->setVolume(v); }, to)},
        {.onComplete = std::move(onComplete)});
}

void Audio::_completeFades(const platform::SoundChannel& channel) {
    if (platform::Runtime* runtime = platform::Runtime::current())
        runtime->tweens.killTweensOf(&channel, true);
}

platform::AudioMixer* Audio::_mixer() {
    platform::AudioDevice* device = platform::AudioDevice::current();
    return device ? &device->mixer() : nullptr;
}

} // namespace zarn::media
