#include "platform/SystemMemory.h"

#include <cstdlib> // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

// Just above a full-HD picture (the window's composed frame stays in the heap): the world backdrop
// (10 MiB, with its decode and its texture) comes and goes with level starts and would leave holes of
// its size; smaller blocks come and go with frames, and a fresh mapping for each would cost its page
// faults every time.
constexpr int LARGE_BLOCK_BYTES = 8 << 20;

} // namespace

void returnLargeBlocksOnFree() {
#if defined(__GLIBC__)
    static const bool set = mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES) == 1;
    (void)set;
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace platform
