#include "Recipes.h"

#include <fstream>
#include <stdexcept>

namespace spriteart {

RecipeBook RecipeBook::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    nlohmann::json document = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    if (!document.is_object()) throw std::runtime_error(path + ": the recipe must be a JSON object");
    RecipeBook book;
    book.path_ = path;
    for (auto& [name, value] : document.items()) {
        if (!value.is_object()) throw std::runtime_error(path + ": entry " + name + " must be an object");
        book.entries_[name] = value;
    }
    // Resolve bases once; a base must itself be an entry and chains may not loop.
    std::map<std::string, nlohmann::json> resolved;
    for (auto& [name, raw] : book.entries_) {
        nlohmann::json merged = raw;
        std::string current = name;
        for (int depth = 0; merged.contains("base"); ++depth) {
            if (depth > 8) throw std::runtime_error(path + ": base chain of " + name + " loops");
            std::string baseName = merged["base"].get<std::string>();
            auto base = book.entries_.find(baseName);
            if (base == book.entries_.end())
                throw std::runtime_error(path + ": " + current + " names a missing base " + baseName);
            merged.erase("base");
            nlohmann::json combined = base->second;
            combined.update(merged);
            merged = combined;
            current = baseName;
        }
        resolved[name] = merged;
    }
    book.entries_ = resolved;
    return book;
}

const nlohmann::json& RecipeBook::entry(const std::string& name) const {
    auto found = entries_.find(name);
    if (found == entries_.end()) throw std::runtime_error(path_ + ": no entry " + name);
    return found->second;
}

Color colorField(const nlohmann::json& entry, const std::string& field, const std::string& fallback) {
    return Color::parse(entry.contains(field) ? entry[field].get<std::string>() : fallback);
}

std::optional<Color> optionalColorField(const nlohmann::json& entry, const std::string& field) {
    if (!entry.contains(field)) return std::nullopt;
    return Color::parse(entry[field].get<std::string>());
}

double numberField(const nlohmann::json& entry, const std::string& field, double fallback) {
    return entry.contains(field) ? entry[field].get<double>() : fallback;
}

std::string textField(const nlohmann::json& entry, const std::string& field, const std::string& fallback) {
    return entry.contains(field) ? entry[field].get<std::string>() : fallback;
}

CharacterLook CharacterLook::from(const nlohmann::json& e) {
    CharacterLook look;
    look.shape = textField(e, "shape", "round");
    look.ears = textField(e, "ears", "none");
    look.top = textField(e, "top", "none");
    look.eyes = textField(e, "eyes", "big");
    look.mouth = textField(e, "mouth", "smile");
    look.width = numberField(e, "width", 24);
    look.height = numberField(e, "height", 22);
    look.fur = numberField(e, "fur", 0);
    look.shine = numberField(e, "shine", 0);
    look.eyeScale = numberField(e, "eyeScale", 1);
    look.pixelate = int(numberField(e, "pixelate", 1));
    look.body = colorField(e, "body", "#ffa928");
    look.shade = colorField(e, "shade", "#e0701a");
    look.belly = colorField(e, "belly", "#ffe27a");
    look.outline = colorField(e, "outline", "#3a2010");
    look.cheek = colorField(e, "cheek", "#ff7a6b");
    look.eyeWhite = colorField(e, "eyeWhite", "#ffffff");
    look.pupil = colorField(e, "pupil", "#1a1010");
    look.feet = colorField(e, "feet", "#e0701a");
    look.earTip = colorField(e, "earTip", "#ffffff");
    look.topColor = colorField(e, "topColor", "#ffffff");
    look.visor = colorField(e, "visor", "#3dfcff");
    look.nose = colorField(e, "nose", "#000000");
    look.shorts = optionalColorField(e, "shorts");
    look.shortsStripe = optionalColorField(e, "shortsStripe");
    return look;
}

} // namespace spriteart
