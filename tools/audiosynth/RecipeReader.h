#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace audiosynth {

// One meaningful line of a recipe: its words, and where it came from for error messages.
struct RecipeLine {
    std::string file;
    int number = 0;
    std::vector<std::string> words;

    const std::string& key() const { return words.front(); }
    // Word i as a number; throws a RecipeError naming the line when it is missing or not a number.
    double numberAt(size_t i) const;
    const std::string& word(size_t i) const;
};

struct RecipeError : std::runtime_error {
    RecipeError(const RecipeLine& line, const std::string& what);
};

// Reads a recipe into lines: a word starting with "#" starts a comment, blank lines vanish, indentation is
// only for the reader, and "include other.inc" splices in a file next to this one.
std::vector<RecipeLine> readRecipe(const std::string& path);

} // namespace audiosynth
