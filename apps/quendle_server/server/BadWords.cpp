/*
 * Keeps the word list in lower case and cuts a text into runs of ASCII letters and digits to look
 * each one up. List and text go through the same lower-casing, so an exact set lookup is enough.
 */
#include "server/BadWords.h"

#include "platform/AsciiCase.h"
#include "platform/WholeFile.h"

#include <sstream>
#include <stdexcept>

namespace quendle_server {

namespace {

// Bytes above 0x7F are not word bytes, so a UTF-8 letter such as é ends a run.
bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

BadWords::BadWords(std::set<std::string> words) {
    for (const std::string& word : words)
        _words.insert(platform::asciiLowerCase(word));
}

BadWords BadWords::fromFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = platform::WholeFile::read(path);
    if (!text) throw std::runtime_error("cannot read the word list " + path.string());
    std::set<std::string> words;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // Drops the '\r' that getline leaves on lines of a CRLF file; with it the word would never
        // match.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty() && line.front() != '#') words.insert(line);
    }
    return BadWords(std::move(words));
}

bool BadWords::holdsBadWord(std::string_view text) const {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !isWordByte(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && isWordByte(text[i]))
            ++i;
        // start equals i only when nothing but separators was left, so there is no run to look up.
        if (i > start &&
            _words.contains(platform::asciiLowerCase(std::string(text.substr(start, i - start)))))
            return true;
    }
    return false;
}

} // namespace quendle_server
