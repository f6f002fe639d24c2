#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarn {

// The shortest decimal text that reads back as the same double ("3", "1.5", "0.3333333333333333").
// Plain digits between 1e-6 and 1e21 in magnitude ("1000000", not "1e+06"); negative zero is "0".
std::string numberToText(double value);

// A decimal number with optional surrounding whitespace; nothing else may follow it. Accepts the
// forms level files use ("32", "-1.5", "1e3"); returns nothing for anything else, "nan" and "inf"
// included.
std::optional<double> textToNumber(std::string_view text);

} // namespace zarn
