#pragma once

#include "server/BadWords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quendle_server {

// What a posted variable may hold.
enum class FieldKind {
    Text,     // printable text, no control characters
    Document, // text that may hold tabs and line breaks (a map, checked further by the level loader)
    Name,     // Text, not empty, and free of bad words
    Boolean,  // "true" or "false"
    Count,    // a whole number from 0 to one billion, in decimal
    Clock,    // a level time as the game writes it, "m:ss.cc"
    KeyLog,   // letters, '_' and commas
    TimeLog,  // digits and commas
    Id,       // capitals, digits and '_', not empty
    Guid,     // a shared level's identifier: 32 lower-case hex digits
    SortKey,  // "timestamp" or "countPlayed"
    SortOrder // "ASC" or "DESC"
};

struct FieldRule {
    const char* name;
    FieldKind kind;
    size_t maxBytes;
    bool required = true;
};

// The checked variables of one request, by name; absent optional ones read as empty.
class FormFields {
public:
    // Checks every rule against the posted values (each name at most once; names without a rule are
    // ignored). On a failure `error` says which variable and why, and nothing is returned.
    static std::optional<FormFields> check(const std::multimap<std::string, std::string>& posted,
                                           const std::vector<FieldRule>& rules, const BadWords& badWords,
                                           std::string& error);

    const std::string& text(const std::string& name) const;
    bool boolean(const std::string& name) const { return text(name) == "true"; }
    int64_t count(const std::string& name) const;

    // Milliseconds of a Clock value.
    static int64_t clockMs(const std::string& clock);

private:
    std::map<std::string, std::string> _values;
};

} // namespace quendle_server
