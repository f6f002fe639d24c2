#pragma once

#include <string>

namespace puffet {

// The player's settings in the save store, and the stored volumes applied to the sound.
class SettingsKeys {
public:
    static constexpr const char* TURN_SPEED = "turnSpeed";
    static constexpr const char* SCREEN_SHAKE = "screenShake";
    static constexpr const char* MUSIC_VOL_USER = "musicVol_user";
    static constexpr const char* SOUND_FX_VOL_USER = "soundFxVol_user";
    static constexpr const char* DISPLAY_MODE = "displayMode";
    static constexpr const char* CONTROL_MODE = "controlMode";
    static constexpr const char* DID_RATE_GAME = "didRateGame";

    static constexpr double DEFAULT_VOLUME = 0.5;

    // The stored volume (0 to 1; a stored 0 is the player's choice and stays 0), or the default when
    // none is stored or what is stored is no number.
    static double storedVolume(const std::string& key);
    // Applies both stored player volumes to the sound.
    static void initSounds();
    // At start-up: as initSounds, and each volume taken is written back, so a first start stores them.
    static void applyStartupVolumes();
};

} // namespace puffet
