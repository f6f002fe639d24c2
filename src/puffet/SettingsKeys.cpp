/*
 * Carries the player's stored choices into the running game. Volumes pass through storedVolume,
 * which yields a finite number from 0 to 1, before they reach Audio or are written back. The apply
 * functions translate a choice's name into Config fields and touch them only when the name is
 * known.
 */
#include "puffet/SettingsKeys.h"

#include "media/Audio.h"
#include "media/SaveFile.h"
#include "puffet/Config.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace puffet {

using zarn::media::Audio;
using zarn::media::SaveFile;

double SettingsKeys::storedVolume(const std::string& key) {
    const auto stored = SaveFile::read(key);
    const double* number = stored ? std::get_if<double>(&*stored) : nullptr;
    // Tested before the clamp because clamping cannot repair a NaN. A stored 1.7 becomes 1, and
    // -0.2 becomes 0.
    if (!number || !std::isfinite(*number)) return DEFAULT_VOLUME;
    return std::clamp(*number, 0.0, 1.0);
}

void SettingsKeys::initSounds() {
    Audio::setUserMusicVolume(storedVolume(MUSIC_VOL_USER));
    Audio::setUsersoundFxVolume(storedVolume(SOUND_FX_VOL_USER));
}

void SettingsKeys::applyStartupVolumes() {
    // Writes back the corrected value, so an out-of-range 1.7 is replaced by 1 in the store;
    // initSounds then reads the volumes again and arrives at the same numbers.
    for (const char* key : {MUSIC_VOL_USER, SOUND_FX_VOL_USER})
        SaveFile::write(key, storedVolume(key));
    initSounds();
}

bool SettingsKeys::applyTurnSpeed(const std::string& speed) {
    static const std::pair<const char*, double> SECONDS[] = {
        {"slow", 0.8}, {"normal", 0.4}, {"fast", 0.2}, {"instant", 0}};
    for (const auto& [name, seconds] : SECONDS)
        if (speed == name) {
            Config::rotationSpeed = seconds;
            return true;
        }
    return false;
}

bool SettingsKeys::applyScreenShake(const std::string& shake) {
    struct Shake {
        const char* name;
        bool shakes, strongest;
    };
    static const Shake SHAKES[] = {{"off", false, false}, {"on", true, false}, {"torvamic", true, true}};
    for (const Shake& s : SHAKES)
        if (shake == s.name) {
            // Both flags are set together, so going from "torvamic" to "on" also clears
            // torvamicMode.
            Config::screenShake = s.shakes;
            Config::torvamicMode = s.strongest;
            return true;
        }
    return false;
}

bool SettingsKeys::applyControlMode(const std::string& mode) {
    // Unknown names must be turned away first, since the assignment below would otherwise take
    // them for "screenbuttons".
    if (mode != "original" && mode != "screenbuttons") return false;
    Config::accelerometerIsSelected = mode == "original";
    return true;
}

} // namespace puffet
