/*
 * Turns the text form of an ablation into a value and back, and applies a list of them to a level
 * in two separate ways. Solid and Remove rewrite the map's XML, while Turns leaves the map alone
 * and only narrows the keys a search may press. Both functions take the whole list and pick out
 * the kinds that concern them, so a caller passes the same list to each.
 */
#include "levelcheck/Ablation.h"

#include "levelcheck/LevelSession.h"
#include "zarn2D/LevelXml.h"

#include <algorithm>
#include <sstream>

namespace levelcheck {

namespace {

constexpr const char* WALL = "puffet.blocks.Wall";
constexpr std::pair<Ablation::Kind, const char*> TYPED[] = {{Ablation::Kind::Solid, "solid:"},
                                                            {Ablation::Kind::Remove, "remove:"}};

bool isTurn(int key) {
    return key == KEY_A || key == KEY_D || key == KEY_W || key == KEY_S;
}

} // namespace

std::optional<Ablation> Ablation::parse(const std::string& spec) {
    if (spec == "turns") return Ablation{Kind::Turns, ""};
    for (const auto& [kind, prefix] : TYPED) {
        const std::string start = prefix;
        // A prefix with nothing after it is refused here, so "solid:" ends as nullopt and not as
        // an empty type.
        if (spec.size() <= start.size() || spec.compare(0, start.size(), start) != 0) continue;
        std::string type = spec.substr(start.size());
        if (std::any_of(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }))
            return std::nullopt;
        return Ablation{kind, std::move(type)};
    }
    return std::nullopt;
}

std::string Ablation::spec() const {
    // Turns has no entry in the table and falls through to the plain word.
    for (const auto& [typed, prefix] : TYPED)
        if (typed == kind) return prefix + type;
    return "turns";
}

std::string Ablation::applyToMap(const std::string& mapText, const std::vector<Ablation>& ablations) {
    const auto document = zarn::parseLevelXml(mapText, "level map");
    for (pugi::xml_node group : document->child("map").children("objectgroup"))
        for (pugi::xml_node object = group.child("object"); object;) {
            // Fetched before the object may be removed, since a removed node can no longer lead to
            // its sibling.
            const pugi::xml_node next = object.next_sibling("object");
            const std::string type = object.attribute("type").value();
            // The first ablation that names the type decides: with solid:T before remove:T, the
            // object becomes a wall and stays.
            for (const Ablation& ablation : ablations) {
                if (ablation.kind == Kind::Turns || ablation.type != type) continue;
                if (ablation.kind == Kind::Remove) {
                    group.remove_child(object);
                    break;
                }
                // A wall takes no settings: what the old type was given would only be reported.
                object.attribute("type").set_value(WALL);
                object.remove_children();
                break;
            }
            object = next;
        }
    std::ostringstream text;
    document->save(text, " ");
    return text.str();
}

std::vector<int> Ablation::searchKeys(const std::vector<Ablation>& ablations) {
    std::vector<int> keys = PLAYER_KEYS;
    // The remaining keys keep their order, which is the order the search tries them in.
    if (std::any_of(ablations.begin(), ablations.end(),
                    [](const Ablation& a) { return a.kind == Kind::Turns; }))
        keys.erase(std::remove_if(keys.begin(), keys.end(), isTurn), keys.end());
    return keys;
}

} // namespace levelcheck
