/*
 * Turns the decoded variables of a request into a set that fits an endpoint's rules. check() takes
 * the rules in turn, and the first failure ends it with a message made of the variable's name and,
 * for bad content, the phrase problem() returns. The readers count() and clockMs() convert without
 * checking again, so they rely on the variable having passed the Count or Clock rule.
 */
#include "server/FormFields.h"

#include <algorithm>
#include <regex>

namespace quendle_server {

namespace {

constexpr int64_t MAX_COUNT = 1000000000;

// Walks the text one character at a time: the lead byte tells how many continuation bytes of the
// form 10xxxxxx must follow. For é, the bytes C3 A9, extra is 1 and A9 & C0 is 80, so i moves on
// by 2.
bool isUtf8WithoutControls(const std::string& text, bool lineBreaksAllowed = false) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const bool lineBreak = lead == '\n' || lead == '\r' || lead == '\t';
        if ((lead < 0x20 && !(lineBreak && lineBreaksAllowed)) || lead == 0x7F) return false;
        size_t extra = lead < 0x80             ? 0
                       : (lead & 0xE0) == 0xC0 ? 1
                       : (lead & 0xF0) == 0xE0 ? 2
                       : (lead & 0xF8) == 0xF0 ? 3
                                               : 4;
        // Refuses a stray continuation byte or other bad lead, the leads C0 and C1, which could
        // only spell ASCII in two bytes, and a sequence cut off by the end of the text. The loop
        // below therefore never reads past the end.
        if (extra == 4 || (extra == 1 && lead < 0xC2) || i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

bool allOf(const std::string& text, bool (*allowed)(char)) {
    return std::all_of(text.begin(), text.end(), allowed);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Why `value` does not fit `kind`, or nullptr when it does.
const char* problem(FieldKind kind, const std::string& value, const BadWords& badWords) {
    switch (kind) {
    case FieldKind::Text:
        return isUtf8WithoutControls(value) ? nullptr : "holds control characters or is not UTF-8";
    case FieldKind::Document:
        return isUtf8WithoutControls(value, true) ? nullptr : "holds control characters or is not UTF-8";
    case FieldKind::Name:
        if (value.empty()) return "is empty";
        if (!isUtf8WithoutControls(value)) return "holds control characters or is not UTF-8";
        return badWords.holdsBadWord(value) ? "holds a word that is not allowed" : nullptr;
    case FieldKind::Boolean:
        return value == "true" || value == "false" ? nullptr : "is not true or false";
    case FieldKind::Count:
        // The length is tested before std::stoll runs, so it converts ten digits at most and
        // cannot overflow. 1000000000 passes and 1000000001 is refused.
        return !value.empty() && value.size() <= 10 && allOf(value, isDigit) && std::stoll(value) <= MAX_COUNT
                   ? nullptr
                   : "is not a count";
    case FieldKind::Clock: {
        // Built on the first use and shared by later calls. The limit of six minute digits keeps
        // clockMs() far inside int64_t: 999999:59.99 is 59999999990 ms.
        static const std::regex clock("[0-9]{1,6}:[0-5][0-9]\\.[0-9]{2}");
        return std::regex_match(value, clock) ? nullptr : "is not a level time";
    }
    case FieldKind::KeyLog:
        // An empty log passes, since all_of holds for an empty text.
        return allOf(value,
                     [](char c) {
                         return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ',';
                     })
                   ? nullptr
                   : "is not a key log";
    case FieldKind::TimeLog:
        return allOf(value, [](char c) { return isDigit(c) || c == ','; }) ? nullptr : "is not a time log";
    case FieldKind::Id:
        return !value.empty() &&
                       allOf(value, [](char c) { return (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_'; })
                   ? nullptr
                   : "is not an identifier";
    case FieldKind::Guid:
        return value.size() == 32 && allOf(value, [](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); })
                   ? nullptr
                   : "is not a level identifier";
    case FieldKind::SortKey:
        return value == "timestamp" || value == "countPlayed" ? nullptr : "is not timestamp or countPlayed";
    case FieldKind::SortOrder:
        return value == "ASC" || value == "DESC" ? nullptr : "is not ASC or DESC";
    }
    // Reached only by a kind without a case above, so a new FieldKind has its values refused until
    // it gets one.
    return "has no rule";
}

} // namespace

std::optional<FormFields> FormFields::check(const std::multimap<std::string, std::string>& posted,
                                            const std::vector<FieldRule>& rules, const BadWords& badWords,
                                            std::string& error) {
    FormFields fields;
    for (const FieldRule& rule : rules) {
        const std::string name = rule.name;
        const auto [first, last] = posted.equal_range(name);
        if (first == last) {
            if (!rule.required) continue;
            error = name + " is missing";
            return std::nullopt;
        }
        if (std::next(first) != last) {
            error = name + " is given more than once";
            return std::nullopt;
        }
        const std::string& value = first->second;
        // The size is tested before the content, so problem() never scans more than maxBytes.
        if (value.size() > rule.maxBytes) {
            error = name + " is longer than " + std::to_string(rule.maxBytes) + " bytes";
            return std::nullopt;
        }
        // An optional variable may be sent empty.
        const char* fault = !rule.required && value.empty() ? nullptr : problem(rule.kind, value, badWords);
        if (fault) {
            error = name + " " + fault;
            return std::nullopt;
        }
        fields._values[name] = value;
    }
    return fields;
}

// The reference points into this object or at the static empty string, so a caller must not keep
// it longer than the FormFields.
const std::string& FormFields::text(const std::string& name) const {
    static const std::string none;
    const auto found = _values.find(name);
    return found == _values.end() ? none : found->second;
}

int64_t FormFields::count(const std::string& name) const {
    const std::string& value = text(name);
    return value.empty() ? 0 : std::stoll(value);
}

// Expects text that passed the Clock rule: "1:23.45" gives (1 * 60 + 23) * 1000 + 45 * 10 = 83450.
// Without a colon or a dot it returns 0.
int64_t FormFields::clockMs(const std::string& clock) {
    const size_t colon = clock.find(':');
    const size_t dot = clock.find('.');
    if (colon == std::string::npos || dot == std::string::npos) return 0;
    const int64_t minutes = std::stoll(clock.substr(0, colon));
    const int64_t seconds = std::stoll(clock.substr(colon + 1, dot - colon - 1));
    const int64_t hundredths = std::stoll(clock.substr(dot + 1));
    return (minutes * 60 + seconds) * 1000 + hundredths * 10;
}

} // namespace quendle_server
