#pragma once

#include "Color.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace spriteart {

// One recipe file: a JSON object (comments allowed) whose entries may name a "base" entry of the
// same file and override only some of its fields.
class RecipeBook {
public:
    static RecipeBook load(const std::string& path);

    // The entry with its bases merged in; throws when absent.
    const nlohmann::json& entry(const std::string& name) const;
    const std::map<std::string, nlohmann::json>& entries() const { return entries_; }

private:
    std::map<std::string, nlohmann::json> entries_;
    std::string path_;
};

// Typed reads of a recipe entry, with a default when the field is missing.
Color colorField(const nlohmann::json& entry, const std::string& field, const std::string& fallback);
std::optional<Color> optionalColorField(const nlohmann::json& entry, const std::string& field);
double numberField(const nlohmann::json& entry, const std::string& field, double fallback);
std::string textField(const nlohmann::json& entry, const std::string& field, const std::string& fallback);

// How a character or character-like enemy looks (see assets/sprites/characters.json).
struct CharacterLook {
    std::string shape, ears, top, eyes, mouth;
    double width = 24, height = 22, fur = 0, shine = 0, eyeScale = 1;
    int pixelate = 1;
    Color body, shade, belly, outline, cheek, eyeWhite, pupil, feet, earTip, topColor, visor, nose;
    std::optional<Color> shorts, shortsStripe;

    static CharacterLook from(const nlohmann::json& entry);
};

} // namespace spriteart
