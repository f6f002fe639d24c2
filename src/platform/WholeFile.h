#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Whole-file reads: every byte of a file as it stands on the disk, with no line-end translation.
class WholeFile {
public:
    enum class Status { Read, Missing, Unreadable };

    // The file's bytes, or nullopt when it is not there or cannot be read to its end.
    static std::optional<std::string> read(const std::filesystem::path& path);
    // The same, telling a missing file from one that cannot be read; `contents` holds the bytes on Read.
    static Status read(const std::filesystem::path& path, std::string& contents);
};

} // namespace platform
