#pragma once

#include "platform/WholeFile.h"

#include <stdexcept>
#include <string>

// The bytes of a file the test needs; a missing one stops the test with its path.
inline std::string readTextFile(const std::filesystem::path& path) {
    std::optional<std::string> text = platform::WholeFile::read(path);
    if (!text) throw std::runtime_error("missing file " + path.string());
    return std::move(*text);
}
