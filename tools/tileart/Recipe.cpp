/*
 * Parses a recipe file line by line into a palette and a list of named sections. One pointer
 * remembers which map the current header opened, and each key line writes through it until the
 * next header moves it. Because `like` copies values at the moment it is read, the order of lines
 * within a section matters.
 */
#include "Recipe.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tileart {

namespace {

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

const Section* findSection(const std::vector<Section>& sections, const std::string& name) {
    for (const Section& s : sections)
        if (s.name == name) return &s;
    return nullptr;
}

} // namespace

Recipe Recipe::read(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Recipe recipe;
    std::map<std::string, std::string>* target = nullptr;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + why);
        };
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue; // comments have lines of their own
        if (line.front() == '[') {
            if (line.back() != ']') fail("unclosed section header");
            // A lone "[" has failed the check above, since its last character is not "]", so the
            // length here is at least 2.
            std::istringstream header(line.substr(1, line.size() - 2));
            Section section;
            header >> section.kind >> section.name;
            if (section.kind == "palette") {
                target = &recipe.palette;
                continue;
            }
            if ((section.kind != "tileset" && section.kind != "background") || section.name.empty())
                fail("expected [palette], [tileset NAME] or [background NAME]");
            if (findSection(recipe.sections, section.name)) fail("second section named " + section.name);
            recipe.sections.push_back(section);
            // push_back may move the sections in memory, so the pointer is taken afresh from the
            // new last element.
            target = &recipe.sections.back().values;
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos || !target) fail("expected key = value inside a section");
        std::string key = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
        if (key == "like") {
            const Section* base = findSection(recipe.sections, value);
            if (!base) fail("like names no earlier section: " + value);
            // Copied values replace those written above the `like` line, and lines below it
            // replace them in turn: with base = #111111 above and #222222 in the named section,
            // #222222 stands.
            for (const auto& [k, v] : base->values)
                target->insert_or_assign(k, v);
            continue;
        }
        (*target)[key] = value;
    }
    return recipe;
}

} // namespace tileart
