/*
 * Flattens a recipe and the files it includes into one list of split lines, in reading order.
 * readRecipe starts readInto at depth 0, and readInto calls itself for an include, so the included
 * lines land exactly where the include stood. Lines without words are dropped, which is what lets
 * key() take the first word unchecked. The parsers then fetch values through word and numberAt,
 * which turn a missing or malformed value into a RecipeError.
 */
#include "RecipeReader.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace audiosynth {
namespace {

void readInto(const std::filesystem::path& path, std::vector<RecipeLine>& lines, int depth) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read recipe " + path.string());
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // A comment starts at a word beginning with "#"; inside a word ("F#4") it is a sharp.
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '#' && (i == 0 || std::isspace((unsigned char)text[i - 1]))) {
                text.erase(i);
                break;
            }
        RecipeLine line{path.string(), number, {}};
        std::istringstream words(text);
        for (std::string w; words >> w;)
            line.words.push_back(w);
        if (line.words.empty()) continue;
        if (line.key() == "include") {
            // The recipe itself has depth 0, so includes may go five files deep; a file that
            // includes itself ends here instead of recursing forever.
            if (depth > 4) throw RecipeError(line, "includes nest too deep");
            // The path is relative to the file holding the include, not to the working directory.
            readInto(path.parent_path() / line.word(1), lines, depth + 1);
            continue;
        }
        lines.push_back(std::move(line));
    }
}

} // namespace

RecipeError::RecipeError(const RecipeLine& line, const std::string& what)
    : std::runtime_error(line.file + ":" + std::to_string(line.number) + ": " + what) {}

const std::string& RecipeLine::word(size_t i) const {
    if (i >= words.size()) throw RecipeError(*this, "'" + key() + "' needs more values");
    return words[i];
}

double RecipeLine::numberAt(size_t i) const {
    const std::string& w = word(i);
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(w, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod stops at the first character it cannot use: "3x" gives used 1 against size 2 and is
    // refused. A failed conversion leaves used at 0, which never matches because words are not
    // empty.
    if (used != w.size()) throw RecipeError(*this, "'" + w + "' is not a number");
    return value;
}

std::vector<RecipeLine> readRecipe(const std::string& path) {
    std::vector<RecipeLine> lines;
    readInto(path, lines, 0);
    return lines;
}

} // namespace audiosynth
