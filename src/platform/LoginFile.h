#pragma once

#include "platform/HttpClient.h"

#include <filesystem>
#include <optional>

namespace platform {

// A login kept in a file of its own (one line "user:password"), so that it never appears on a command
// line, in the environment or in a build. The password may hold ':'; the user may not.
class LoginFile {
public:
    // The login, or nullopt when the file is missing, unreadable, or holds no user or no password.
    static std::optional<HttpLogin> read(const std::filesystem::path& path);
};

} // namespace platform
