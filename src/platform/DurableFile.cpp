#include "platform/DurableFile.h"

#include <SDL.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

bool fail(const char* step, const std::filesystem::path& path) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Saving %s failed (%s): %s", path.c_str(), step,
                 std::strerror(errno));
    return false;
}

// A name no other write uses, in this process or another, so two writers never share a temporary file.
std::filesystem::path temporaryFor(const std::filesystem::path& target) {
    static std::atomic<unsigned long> written{0};
    std::filesystem::path temporary = target;
    temporary += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++written);
    return temporary;
}

bool writeAndSync(const std::filesystem::path& path, std::string_view contents) {
    // Saves are the player's own: readable by the user only; the temporary file is always a new one,
    // so a link in its place is never followed.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return fail("create", path);
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        fail("create", path);
        close(descriptor);
        return false;
    }
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() &&
                         std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) {
        errno = writeErrno;
        return fail("write", path);
    }
    return closed || fail("close", path);
}

bool syncFolder(const std::filesystem::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return fail("open folder", folder);
    const bool synced = fsync(descriptor) == 0;
    const int syncErrno = errno;
    close(descriptor);
    errno = syncErrno;
    return synced || fail("sync folder", folder);
}

} // namespace

bool DurableFile::write(const std::filesystem::path& target, std::string_view contents) {
    const std::filesystem::path temporary = temporaryFor(target);
    if (!writeAndSync(temporary, contents)) {
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        fail("rename", target);
        std::remove(temporary.c_str());
        return false;
    }
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    return syncFolder(folder);
}

} // namespace platform
