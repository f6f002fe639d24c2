/*
 * Reads a file in binary blocks into a string; one overload tells why it failed, the other turns
 * either failure into nullopt.
 */
#include "platform/WholeFile.h"

#include <cerrno>
#include <cstdio>

namespace platform {

std::optional<std::string> WholeFile::read(const std::filesystem::path& path) {
    std::string contents;
    if (read(path, contents) != Status::Read) return std::nullopt;
    return contents;
}

WholeFile::Status WholeFile::read(const std::filesystem::path& path, std::string& contents) {
    contents.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return errno == ENOENT ? Status::Missing : Status::Unreadable;
    char buffer[16384];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, count);
    // fread returns 0 at the end and on an error alike, so ferror must tell them apart before the
    // stream is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? Status::Unreadable : Status::Read;
}

} // namespace platform
