#pragma once

#include "media/Music.h"
#include "media/SoundAsset.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class AudioMixer;
}

namespace zarn::media {

// The game's sound: one-shot effects and one music track at a time. Effects and music each have a base
// factor that the game sets (0 mutes) and the player's own factor; what plays is their product. Changing
// track cross-fades, the new track starting where the old one stands, so the variants of a world's music
// follow each other without a jump. Plays through the current AudioDevice and fades on the current
// Runtime's tweens; with no device nothing sounds.
class Audio {
public:
    // Asset name of the current track, lower-cased; "" when none.
    static std::string lastMusic;
    // The current track, which the app plays again when it is reactivated.
    static std::optional<SoundAsset> lastMusicClass;
    static double musicVol, musicVol_user;
    // musicVol x musicVol_user: the volume a new track fades in to.
    static double musicVolume;
    static double soundFxVol, soundFxVol_user;
    // soundFxVol x soundFxVol_user: the volume each effect plays at.
    static double soundFxVolume;
    static std::shared_ptr<Music> musicPlayer;
    // Seconds of music fade-ins and of volume changes.
    static double crossfadeDefault;

    // Both base factors to 1, and the sound layer's completions delivered on every frame step.
    static void activate();
    // The effect once from its start at the effects volume. Null when it did not play (no sound, no
    // device, or no free channel: then only this effect is dropped).
    static std::shared_ptr<platform::SoundChannel> playSound(const SoundAsset& sound);
    // Makes the track current (nothing happens when it already is). Without a volume it fades in to
    // musicVol x musicVol_user. It starts where the current track stands, or at startMs when none plays.
    static void playMusic(const SoundAsset& track, std::optional<double> volume = std::nullopt,
                          double startMs = 0);
    // Fades the current track out over 0.5 s; asking for it again afterwards plays it again.
    static void stopMusic();
    // Removes every track and stops every sound.
    static void restartAudio();
    static void setMusicVolume(double v = 1);
    static void setUserMusicVolume(double v = 1);
    static void setsoundFxVolume(double v = 1);
    static void setUsersoundFxVolume(double v = 1);
    static void stopAllSounds();

    // Tweens the channel's volume on the frame clock (at once when there is no runtime).
    static void _fadeChannel(const std::shared_ptr<platform::SoundChannel>& channel, double to,
                             double seconds, std::function<void()> onComplete = nullptr);
    // Ends every fade of the channel, each jumping to its end and completing.
    static void _completeFades(const platform::SoundChannel& channel);
    // The current device's mixer; null when there is none.
    static platform::AudioMixer* _mixer();

private:
    static void _fadeCurrentTo(double volume);
};

} // namespace zarn::media
