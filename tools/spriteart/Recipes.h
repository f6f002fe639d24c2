#pragma once

#include "Color.h"

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace spriteart {

// One entry of a recipe file with its base merged in; typed reads with defaults. (The JSON
// stays behind this class so only Recipes.cpp pays for compiling the parser.)
class RecipeEntry {
public:
    bool has(const std::string& field) const;
    std::string text(const std::string& field, const std::string& fallback) const;
    double number(const std::string& field, double fallback) const;
    bool flag(const std::string& field, bool fallback) const;
    Color color(const std::string& field) const; // throws when missing
    Color color(const std::string& field, const std::string& fallback) const;
    std::optional<Color> optionalColor(const std::string& field) const;

private:
    friend class RecipeBook;
    std::shared_ptr<const nlohmann::json> json_;
    std::string name_;
};

// One recipe file: a JSON object (comments allowed) whose entries may name a "base" entry of the
// same file and override only some of its fields.
class RecipeBook {
public:
    static RecipeBook load(const std::string& path);

    // The entry with its bases merged in; throws when absent.
    const RecipeEntry& entry(const std::string& name) const;
    const std::map<std::string, RecipeEntry>& entries() const { return entries_; }

private:
    std::map<std::string, RecipeEntry> entries_;
    std::string path_;
};

// How a character or character-like enemy looks (see assets/sprites/characters.json).
struct CharacterLook {
    std::string shape, ears, top, eyes, mouth;
    double width = 24, height = 22, fur = 0, shine = 0, eyeScale = 1;
    int pixelate = 1;
    Color body, shade, belly, outline, cheek, eyeWhite, pupil, feet, earTip, topColor, visor, nose;
    std::optional<Color> shorts, shortsStripe;

    static CharacterLook from(const RecipeEntry& entry);
};

} // namespace spriteart
