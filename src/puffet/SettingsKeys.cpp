#include "puffet/SettingsKeys.h"

#include "media/Audio.h"
#include "media/SaveFile.h"

#include <algorithm>
#include <cmath>

namespace puffet {

using zarn::media::Audio;
using zarn::media::SaveFile;

double SettingsKeys::storedVolume(const std::string& key) {
    const auto stored = SaveFile::read(key);
    const double* number = stored ? std::get_if<double>(&*stored) : nullptr;
    if (!number || !std::isfinite(*number)) return DEFAULT_VOLUME;
    return std::clamp(*number, 0.0, 1.0);
}

void SettingsKeys::initSounds() {
    Audio::setUserMusicVolume(storedVolume(MUSIC_VOL_USER));
    Audio::setUsersoundFxVolume(storedVolume(SOUND_FX_VOL_USER));
}

void SettingsKeys::applyStartupVolumes() {
    for (const char* key : {MUSIC_VOL_USER, SOUND_FX_VOL_USER})
        SaveFile::write(key, storedVolume(key));
    initSounds();
}

} // namespace puffet
