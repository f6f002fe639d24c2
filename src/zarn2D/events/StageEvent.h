/*
 * Holds the text of world-level notifications as compile-time constants, reached through the type
 * without an instance; changing a spelling changes the event itself.
 */
#pragma once

#include <string_view>

namespace zarn {

// Events a world sends to itself.
struct StageEvent {
    static constexpr std::string_view INIT = "init";
    static constexpr std::string_view END = "end";
    static constexpr std::string_view PASS = "pass";
    static constexpr std::string_view PASS_COMPLETE = "passComplete";
    static constexpr std::string_view PAUSE = "pause";
    static constexpr std::string_view RESUME = "resume";
};

} // namespace zarn
