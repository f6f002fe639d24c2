/*
 * Maps set names to lists of interchangeable recordings and plays one at random. sets builds the
 * table on first use, pick finds the list and scales a random draw to an index, and playSound
 * passes the chosen name through Assets to Audio. Several events share the same recordings, so the
 * table has more sets than distinct lists.
 */
#include "puffet/Sfx.h"

#include "media/Audio.h"
#include "puffet/Assets.h"

#include <cmath>

namespace puffet {

namespace {

// Members "family1" to "familyN".
std::vector<std::string> numbered(const std::string& family, int count) {
    std::vector<std::string> members;
    // Numbers start at 1 and are not padded, so numbered("button_over", 11) runs from
    // "button_over1" to "button_over11".
    for (int i = 1; i <= count; ++i)
        members.push_back(family + std::to_string(i));
    return members;
}

} // namespace

const std::map<std::string, std::vector<std::string>>& Sfx::sets() {
    // Built once by the lambda and kept for the rest of the run, so references into it stay valid.
    // Each set needs at least one member, because pick indexes its list without testing for an
    // empty one.
    static const std::map<std::string, std::vector<std::string>> table = [] {
        // Shared by all the names in the loop below. emplace leaves an existing entry alone, so a
        // name given its own list in the initialiser would keep it.
        const auto hits = numbered("puffet_hits_wall", 4);
        const auto swooshes = numbered("swoosh", 8);
        std::map<std::string, std::vector<std::string>> sets{
            {"btn_over", numbered("button_over", 11)},
            {"btn_down", numbered("button_down", 11)},
            {"button_activates", numbered("button_activates", 5)},
            {"enemy_hits_wall", numbered("enemy_hits_wall", 8)},
            {"enemy_moves", swooshes},
            {"exit_activates", {"exit_activates_new"}},
            {"puffet_collects_star", numbered("puffet_collects_star", 4)},
            {"puffet_dies_outside", numbered("puffet_dies_outside", 4)},
            {"puffet_dies", numbered("puffet_dies_outside", 4)},
            {"puffet_moves", swooshes},
            {"piston_activates", numbered("piston_activates", 4)},
            {"block_hits", numbered("block_hit", 6)},
            {"block_moves", swooshes},
        };
        // The player's impacts and breaks differ only by name.
        for (const char* name :
             {"puffet_breaks_breakable", "puffet_hits_breakable", "puffet_hits_door", "puffet_hits_enemy",
              "puffet_hits_fourdir", "puffet_hits_grabfield", "puffet_hits_key", "puffet_hits_lr",
              "puffet_hits_piston", "puffet_hits_puck", "puffet_hits_spikes", "puffet_hits_ud",
              "puffet_hits_wall"})
            sets.emplace(name, hits);
        return sets;
    }();
    return table;
}

std::optional<std::string> Sfx::pick(const std::string& setName, platform::Random& random) {
    const auto found = sets().find(setName);
    // Returns before drawing, so an unknown name does not advance the random stream.
    if (found == sets().end()) return std::nullopt;
    const auto& members = found->second;
    // With 4 members, a draw of 0.74 gives 2.96 and so index 2. The draw has to be at least 0 and
    // below 1, as 1 would index past the end.
    const auto index = static_cast<size_t>(std::floor(random.next() * static_cast<double>(members.size())));
    return members[index];
}

std::shared_ptr<platform::SoundChannel> Sfx::playSound(const std::string& setName) {
    const auto member = pick(setName, platform::Random::cosmetic());
    if (!member) return nullptr;
    return zarn::media::Audio::playSound(Assets::soundEffect(*member));
}

} // namespace puffet
