#pragma once

#include "platform/Sound.h"

#include <memory>
#include <string>

namespace zarn::media {

// One of the game's built-in sounds: its asset name ("swoosh3", "TAforest1") and the loaded sound,
// which every play shares. The sound is null when its file was not there to load.
struct SoundAsset {
    std::string name;
    std::shared_ptr<platform::Sound> sound;
};

} // namespace zarn::media
