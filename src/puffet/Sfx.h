#pragma once

#include "platform/Random.h"
#include "platform/SoundChannel.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace puffet {

// The game's sound effects by set name. Each set holds interchangeable recordings and every play
// draws one of them, so repeated events do not sound the same.
class Sfx {
public:
    // Set name to its members' asset names.
    static const std::map<std::string, std::vector<std::string>>& sets();

    // One member of the set drawn from the cosmetic random stream, played at the effects volume.
    // A name that is no set plays nothing. Null when nothing plays.
    static std::shared_ptr<platform::SoundChannel> playSound(const std::string& setName);

    // The member a draw of `random` picks, each equally likely; none for a name that is no set.
    static std::optional<std::string> pick(const std::string& setName, platform::Random& random);
};

} // namespace puffet
