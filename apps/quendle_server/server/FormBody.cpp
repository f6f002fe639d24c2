/*
 * Cuts a form body at '&' and '=' first and decodes each name and value afterwards, so an escaped
 * %26 or %3D stays data and does not split a pair. Repeated names are all kept in the multimap,
 * which lets FormFields::check refuse them.
 */
#include "server/FormBody.h"

namespace quendle_server {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            plain += ' ';
        } else if (text[i] == '%') {
            // Both digits must lie inside the text: "%4a" gives 4 * 16 + 10 = 74, the letter J,
            // while "%4" at the end fails.
            const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) return std::nullopt;
            plain += char(high * 16 + low);
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

} // namespace

std::optional<std::multimap<std::string, std::string>> decodeForm(std::string_view body) {
    std::multimap<std::string, std::string> fields;
    while (!body.empty()) {
        const size_t end = body.find('&');
        const std::string_view pair = body.substr(0, end);
        // On the last pair end is npos, and npos + 1 wraps to 0, which would yield the same body
        // again and loop forever; hence the empty view.
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (pair.empty()) continue;
        const size_t equals = pair.find('=');
        const auto name = unescape(pair.substr(0, equals));
        const auto value =
            unescape(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (!name || !value) return std::nullopt;
        fields.emplace(*name, *value);
    }
    return fields;
}

} // namespace quendle_server
