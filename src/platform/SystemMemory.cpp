#include "platform/SystemMemory.h"

#include <cstdlib> // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

// A 1024 x 1024 picture: the world backdrop (10 MiB, with its decode and its texture), the screen-sized
// copies the renderer makes and the level pictures come and go with level starts and would leave holes
// of their size; smaller blocks come and go with frames, and a fresh mapping for each would cost its
// page faults every time.
constexpr int LARGE_BLOCK_BYTES = 4 << 20;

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
