/*
 * Gives the override folder when one is set, otherwise SDL's preference folder. Either way a
 * failure is logged and returned as an empty path, which callers must check for.
 */
#include "platform/StorageFolder.h"

#include <SDL.h>
#include <system_error>

namespace platform {

namespace {

// A static inside a function is built on first use, so it is ready even during static
// initialisation elsewhere.
std::filesystem::path& overrideFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Asked each time: SDL creates the folder again should it have been removed meanwhile.
std::filesystem::path preferenceFolder() {
    char* found = SDL_GetPrefPath(StorageFolder::ORGANIZATION, StorageFolder::APPLICATION);
    if (!found) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "No storage folder: %s", SDL_GetError());
        return {};
    }
    std::string folder = found;
    SDL_free(found);
    // SDL ends its path with a separator; a lone "/" is kept.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

} // namespace

std::filesystem::path StorageFolder::path() {
    const std::filesystem::path& folder = overrideFolder();
    if (folder.empty()) return preferenceFolder();
    std::error_code error;
    // With an error code this does not throw for file system errors, and an existing folder is no
    // error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot create storage folder %s: %s", folder.c_str(),
                    error.message().c_str());
        return {};
    }
    return folder;
}

void StorageFolder::setOverride(const std::filesystem::path& folder) {
    overrideFolder() = folder;
}

} // namespace platform
