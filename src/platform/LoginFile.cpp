/*
 * Takes a login from the first line of a file, split at its first colon, so "a:b:c" gives user "a"
 * and password "b:c".
 */
#include "platform/LoginFile.h"

#include "platform/WholeFile.h"

namespace platform {

std::optional<HttpLogin> LoginFile::read(const std::filesystem::path& path) {
    const std::optional<std::string> text = WholeFile::read(path);
    if (!text) return std::nullopt;
    // Without a line break, substr takes the whole text.
    std::string line = text->substr(0, text->find_first_of("\r\n"));
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == line.size()) return std::nullopt;
    return HttpLogin{line.substr(0, colon), line.substr(colon + 1)};
}

} // namespace platform
