#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Whole-file writes that survive a crash or power loss: the old contents or the new, never a mix.
class DurableFile {
public:
    // Writes a temporary file of its own beside the target (named after it, ".tmp-" and a suffix), flushes it
    // to the disk, renames it over the target and flushes the folder. False (and logged) when any step fails;
    // a failure before the rename leaves the target as it was.
    static bool write(const std::filesystem::path& target, std::string_view contents);
};

} // namespace platform
