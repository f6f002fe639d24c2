#pragma once

#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

// One idea taken out of a level, to see whether the level still needs it: the turns never pressed,
// every object of a type made a plain wall in its place, or those objects left out.
struct Ablation {
    enum class Kind { Turns, Solid, Remove };
    Kind kind = Kind::Turns;
    std::string type; // the exact object type, for Solid and Remove

    // "turns", "solid:TYPE" or "remove:TYPE"; nullopt for anything else.
    static std::optional<Ablation> parse(const std::string& spec);
    std::string spec() const;

    // The map text with every Solid and Remove applied; throws zarn::LevelDataError for a map that
    // does not read.
    static std::string applyToMap(const std::string& mapText, const std::vector<Ablation>& ablations);
    // The player keys a search may press under the ablations.
    static std::vector<int> searchKeys(const std::vector<Ablation>& ablations);
};

} // namespace levelcheck
