#pragma once

#include <filesystem>

namespace platform {

// The app's own folder for saves and local files (SDL's per-user preference folder).
class StorageFolder {
public:
    static constexpr const char* ORGANIZATION = "Kelvorn";
    static constexpr const char* APPLICATION = "Quendle";

    // The folder, created if missing; empty when the system gives none.
    static std::filesystem::path path();

    // Points the folder elsewhere (tests use a temporary directory); an empty path restores the default.
    static void setOverride(const std::filesystem::path& folder);
};

} // namespace platform
