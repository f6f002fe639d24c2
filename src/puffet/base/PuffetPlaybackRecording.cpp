/*
 * Reads and checks the text form of a recording and translates between its entry words and key
 * codes. parse collects the three fields line by line, then splits the moves and times and tests
 * them together, so a recording it returns has a known key and a time for each entry. Both
 * directions of the key translation search one shared table.
 */
#include "puffet/base/PuffetPlaybackRecording.h"

#include <array>
#include <charconv>
#include <sstream>

namespace puffet {

namespace {

struct EntryKey {
    const char* entry;
    int keyCode;
};
constexpr std::array<EntryKey, 8> ENTRY_KEYS = {{
    {"LEFT", 37},
    {"UP", 38},
    {"RIGHT", 39},
    {"DOWN", 40},
    {"A", 65},
    {"D", 68},
    {"S", 83},
    {"W", 87},
}};

// Every recorded time a whole number of milliseconds, none earlier than the one before.
bool timesIncrease(const std::vector<std::string>& times) {
    // Starts below 0 so that a first time of 0 passes. Equal neighbours pass as well: 1200,1200 is
    // accepted, 1200,1100 is refused.
    long previous = -1;
    for (const std::string& time : times) {
        long ms = 0;
        const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), ms);
        // The end check refuses a number with anything after it, such as 12a, which from_chars
        // alone would read as 12.
        if (error != std::errc() || end != time.data() + time.size() || ms < previous) return false;
        previous = ms;
    }
    return true;
}

} // namespace

std::optional<PuffetPlaybackRecording> PuffetPlaybackRecording::parse(const std::string& text) {
    std::optional<std::string> name, moves, times;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Text with CRLF line ends leaves a carriage return here that would otherwise become part
        // of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) return std::nullopt;
        const std::string key = line.substr(0, colon);
        std::optional<std::string>* field = key == "name"    ? &name
                                            : key == "moves" ? &moves
                                            : key == "times" ? &times
                                                             : nullptr;
        if (!field || *field) return std::nullopt;
        *field = line.substr(colon + 2);
    }
    if (!name || name->empty() || !moves || !times) return std::nullopt;
    const std::vector<std::string> entries = split(*moves), stamps = split(*times);
    // Empty moves with empty times pass, as zero entries match zero stamps.
    if (entries.size() != stamps.size() || !timesIncrease(stamps)) return std::nullopt;
    for (const std::string& entry : entries)
        if (keyCode(entry) == 0) return std::nullopt;
    return PuffetPlaybackRecording(*name, *moves, *times);
}

std::vector<std::string> PuffetPlaybackRecording::split(const std::string& joined) {
    std::vector<std::string> parts;
    std::istringstream in(joined);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

int PuffetPlaybackRecording::keyCode(const std::string& entry) {
    for (const EntryKey& row : ENTRY_KEYS)
        if (entry == row.entry) return row.keyCode;
    return 0;
}

std::string PuffetPlaybackRecording::entry(int keyCode) {
    for (const EntryKey& row : ENTRY_KEYS)
        if (keyCode == row.keyCode) return row.entry;
    return "";
}

} // namespace puffet
