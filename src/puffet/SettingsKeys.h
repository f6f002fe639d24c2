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
    static constexpr const char* DEFAULT_SCREEN_SHAKE = "on";
    static constexpr const char* DEFAULT_TURN_SPEED = "normal";
    static constexpr const char* DEFAULT_DISPLAY_MODE = "fullscreen";
    static constexpr const char* DEFAULT_CONTROL_MODE = "original";

    // Each copies a stored choice into Config: the turn ("slow", "normal", "fast", "instant": 0.8,
    // 0.4, 0.2, 0 s a quarter turn), the shake ("off", "on", "torvamic": the strongest) and the turn
    // control ("original" tilts, "screenbuttons" shows turn buttons). A value that names none of the
    // choices changes nothing and gives false.
    static bool applyTurnSpeed(const std::string& speed);
    static bool applyScreenShake(const std::string& shake);
    static bool applyControlMode(const std::string& mode);

    // The stored volume (0 to 1; a stored 0 is the player's choice and stays 0), or the default when
    // none is stored or what is stored is no number.
    static double storedVolume(const std::string& key);
    // Applies both stored player volumes to the sound.
    static void initSounds();
    // At start-up: as initSounds, and each volume taken is written back, so a first start stores them.
    static void applyStartupVolumes();
};

} // namespace puffet
