#pragma once

// A headless runtime with a silent sound device, and Audio back at its start state, for tests that
// play through the engine's Audio: the device plays at the pace of the frame clock, so positions and
// completions are the same on every run.

#include "media/Audio.h"
#include "platform/AudioDevice.h"
#include "platform/Runtime.h"
#include "platform/TestSounds.h"

#include <string>

namespace testaudio {

constexpr int RATE = 8000;

inline zarn::media::SoundAsset tone(const std::string& name, int ms) {
    const int frames = ms * RATE / 1000;
    return {name,
            platform::Sound::loadMemory(testsounds::wav(testsounds::sine(frames, RATE, 440, 0.2f), 1, RATE))};
}

class AudioScene {
public:
    AudioScene() {
        using zarn::media::Audio;
        Audio::restartAudio();
        Audio::musicPlayer = zarn::media::Music::create();
        Audio::lastMusic.clear();
        Audio::lastMusicClass.reset();
        Audio::crossfadeDefault = 1;
        Audio::setUserMusicVolume(1);
        Audio::setUsersoundFxVolume(1);
        Audio::activate();
    }
    ~AudioScene() { zarn::media::Audio::restartAudio(); }

    platform::Runtime runtime;
    platform::AudioDevice device{platform::AudioOptions{.silent = true, .sampleRate = RATE}};
};

} // namespace testaudio
