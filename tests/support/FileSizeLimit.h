#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no regular file this process writes may grow past `bytes`: a write past it fails
// (EFBIG) even for a root user, whose writes no folder permission stops.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_before);
        _previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = _before;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_before);
        std::signal(SIGXFSZ, _previousSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _before{};
    void (*_previousSignal)(int) = nullptr;
};
