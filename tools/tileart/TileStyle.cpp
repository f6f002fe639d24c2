/*
 * Turns a recipe section into the settings the painters read. The lookups share one pattern: find
 * the key in the section and use the fallback when it is missing; those for numbers and colours
 * also name the style and key when a value cannot be read. Painters call the same lookups later
 * for settings of their own.
 */
#include "TileStyle.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace tileart {

// A palette name wins over a literal colour. The palette's value is parsed directly, so one entry
// cannot refer to another.
Colour resolveColour(const Recipe& recipe, const std::string& value) {
    auto named = recipe.palette.find(value);
    return Colour::parse(named != recipe.palette.end() ? named->second : value);
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

TileStyle TileStyle::from(const Section& section, const Recipe& recipe) {
    TileStyle s;
    s.section = section;
    // The pointer serves later colour lookups, so the recipe must outlive this style and its
    // copies. Section and name are set first because the lookups below read them.
    s._recipe = &recipe;
    s.name = section.name;
    std::string size = s.text("size", "7x7");
    if (std::sscanf(size.c_str(), "%dx%d", &s.columns, &s.rows) != 2 || s.columns < 1 || s.rows < 1)
        throw std::runtime_error(section.name + ": size must be COLUMNSxROWS");
    s.layout = s.text("layout", s.columns == 10 ? "blob" : "blob7");
    s.shape = s.text("shape", "solid");
    s.fill = s.text("fill", "speckle");
    s.edge = s.text("edge", "plain");
    s.items = words(s.text("items", ""));
    s.colours = s.colourList("colours");
    s.base = s.colour("base", Colour::parse("#808080"));
    // Each default builds on colours settled above it, so the order matters: a recipe that changes
    // `rim` also moves `top`, and a new `light` carries into `accent` and then `accent2`.
    s.dark = s.colour("dark", s.base.darker(0.3));
    s.light = s.colour("light", s.base.lighter(0.25));
    s.rim = s.colour("rim", s.base.darker(0.18));
    s.top = s.colour("top", s.rim);
    s.outline = s.colour("outline", s.base.darker(0.62));
    s.accent = s.colour("accent", s.light);
    s.accent2 = s.colour("accent2", s.accent.darker(0.3));
    s.band = s.number("band", 4);
    s.round = s.number("round", 7);
    s.seed = uint64_t(s.number("seed", 1));
    return s;
}

// A key that is present but empty gives the empty string; the fallback stands in for a missing key
// only.
std::string TileStyle::text(const std::string& key, const std::string& fallback) const {
    auto found = section.values.find(key);
    return found != section.values.end() ? found->second : fallback;
}

double TileStyle::number(const std::string& key, double fallback) const {
    auto found = section.values.find(key);
    if (found == section.values.end()) return fallback;
    try {
        return std::stod(found->second);
    } catch (const std::exception&) {
        throw std::runtime_error(name + ": " + key + " is not a number: " + found->second);
    }
}

Colour TileStyle::colour(const std::string& key, const Colour& fallback) const {
    auto found = section.values.find(key);
    if (found == section.values.end()) return fallback;
    try {
        return resolveColour(*_recipe, found->second);
    } catch (const std::exception&) {
        throw std::runtime_error(name + ": " + key + " is no colour: " + found->second);
    }
}

std::vector<Colour> TileStyle::colourList(const std::string& key) const {
    std::vector<Colour> out;
    for (const std::string& value : words(text(key, ""))) {
        try {
            out.push_back(resolveColour(*_recipe, value));
        } catch (const std::exception&) {
            throw std::runtime_error(name + ": " + key + " holds no colour " + value);
        }
    }
    return out;
}

} // namespace tileart
