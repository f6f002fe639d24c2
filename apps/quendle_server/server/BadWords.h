#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace quendle_server {

// The words no published name may hold. A text is refused when one of its words (a run of letters and
// digits, compared in lower case) is on the list, so a listed word inside a longer harmless one passes.
class BadWords {
public:
    BadWords() = default;
    explicit BadWords(std::set<std::string> words);
    // One word a line; blank lines and lines starting with '#' are skipped. Throws std::runtime_error
    // when the file cannot be read.
    static BadWords fromFile(const std::filesystem::path& path);

    bool holdsBadWord(std::string_view text) const;

private:
    std::set<std::string> _words;
};

} // namespace quendle_server
