/*
 * Turns JSON recipe files into named entries whose fields are read with typed defaults.
 * RecipeBook::load parses a file into raw objects, folds the chain of bases of each entry into one
 * flat object and stores that as a RecipeEntry, so later reads never follow a base.
 * CharacterLook::from then copies one such entry into plain values. A missing base or a field of
 * the wrong JSON type ends in an exception, not in a default.
 */
#include "Recipes.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace spriteart {

bool RecipeEntry::has(const std::string& field) const {
    // Needs json_ to be set, which load does for each entry it stores. A field holding JSON null
    // counts as present.
    return json_->contains(field);
}

std::string RecipeEntry::text(const std::string& field, const std::string& fallback) const {
    // The has() test must come first, since operator[] on a const json cannot insert a missing key
    // and reading one is undefined.
    return has(field) ? (*json_)[field].get<std::string>() : fallback;
}

double RecipeEntry::number(const std::string& field, double fallback) const {
    return has(field) ? (*json_)[field].get<double>() : fallback;
}

bool RecipeEntry::flag(const std::string& field, bool fallback) const {
    return has(field) ? (*json_)[field].get<bool>() : fallback;
}

Color RecipeEntry::color(const std::string& field) const {
    if (!has(field)) throw std::runtime_error("recipe " + name_ + " has no colour " + field);
    return Color::parse((*json_)[field].get<std::string>());
}

Color RecipeEntry::color(const std::string& field, const std::string& fallback) const {
    return Color::parse(text(field, fallback));
}

std::optional<Color> RecipeEntry::optionalColor(const std::string& field) const {
    if (!has(field)) return std::nullopt;
    return color(field);
}

RecipeBook RecipeBook::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    nlohmann::json document = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    if (!document.is_object()) throw std::runtime_error(path + ": the recipe must be a JSON object");
    std::map<std::string, nlohmann::json> raw;
    for (auto& [name, value] : document.items()) {
        if (!value.is_object()) throw std::runtime_error(path + ": entry " + name + " must be an object");
        raw[name] = value;
    }
    // Resolve bases once; a base must itself be an entry and chains may not loop.
    RecipeBook book;
    book.path_ = path;
    for (auto& [name, entry] : raw) {
        nlohmann::json merged = entry;
        std::string current = name;
        // Each pass climbs one base: nine in a row still resolve, while a tenth is reported as a
        // loop even if no name repeats.
        for (int depth = 0; merged.contains("base"); ++depth) {
            if (depth > 8) throw std::runtime_error(path + ": base chain of " + name + " loops");
            std::string baseName = merged["base"].get<std::string>();
            auto base = raw.find(baseName);
            if (base == raw.end())
                throw std::runtime_error(path + ": " + current + " names a missing base " + baseName);
            // Dropping the child's base lets the parent's own base survive the update and drive
            // the next pass. If a has base b and x 1, and b has base c, x 2 and y 3, the first
            // pass leaves base c, x 1 and y 3.
            merged.erase("base");
            nlohmann::json combined = base->second;
            // The update is shallow: a nested object in the child replaces the base's one whole.
            combined.update(merged);
            merged = combined;
            current = baseName;
        }
        RecipeEntry resolved;
        resolved.json_ = std::make_shared<const nlohmann::json>(std::move(merged));
        resolved.name_ = name;
        book.entries_[name] = resolved;
    }
    return book;
}

const RecipeEntry& RecipeBook::entry(const std::string& name) const {
    auto found = entries_.find(name);
    if (found == entries_.end()) throw std::runtime_error(path_ + ": no entry " + name);
    return found->second;
}

// Assigns each field, so changing a default in the struct alone does not alter looks built here.
// Only the shorts colours may stay unset.
CharacterLook CharacterLook::from(const RecipeEntry& e) {
    CharacterLook look;
    look.shape = e.text("shape", "round");
    look.ears = e.text("ears", "none");
    look.top = e.text("top", "none");
    look.eyes = e.text("eyes", "big");
    look.mouth = e.text("mouth", "smile");
    look.width = e.number("width", 24);
    look.height = e.number("height", 22);
    look.fur = e.number("fur", 0);
    look.shine = e.number("shine", 0);
    look.eyeScale = e.number("eyeScale", 1);
    look.pixelate = int(e.number("pixelate", 1));
    look.body = e.color("body", "#ffa928");
    look.shade = e.color("shade", "#e0701a");
    look.belly = e.color("belly", "#ffe27a");
    look.outline = e.color("outline", "#3a2010");
    look.cheek = e.color("cheek", "#ff7a6b");
    look.eyeWhite = e.color("eyeWhite", "#ffffff");
    look.pupil = e.color("pupil", "#1a1010");
    look.feet = e.color("feet", "#e0701a");
    look.earTip = e.color("earTip", "#ffffff");
    look.topColor = e.color("topColor", "#ffffff");
    look.visor = e.color("visor", "#3dfcff");
    look.nose = e.color("nose", "#000000");
    look.shorts = e.optionalColor("shorts");
    look.shortsStripe = e.optionalColor("shortsStripe");
    return look;
}

} // namespace spriteart
