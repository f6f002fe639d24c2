/*
 * Converts doubles to text and back through to_chars and from_chars, which ignore the locale, so a
 * decimal point stays a point under any system setting.
 */
#include "zarn2D/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace zarn {

std::string numberToText(double value) {
    // The comparison also matches negative zero, which to_chars would write as "-0".
    if (value == 0) return "0";
    // Plain digits where a script language would print them, exponents only at the extremes.
    const double magnitude = std::fabs(value);
    const auto format =
        magnitude >= 1e-6 && magnitude < 1e21 ? std::chars_format::fixed : std::chars_format::general;
    // Ample room: a small fixed number needs a sign, "0.", five zeros and 17 digits, 25
    // characters.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    return std::string(buffer.data(), result.ptr);
}

std::optional<double> textToNumber(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    // from_chars accepts no leading plus, so one is dropped; "+-5" keeps its plus and is refused.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace zarn
