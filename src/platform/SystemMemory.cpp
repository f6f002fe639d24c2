#include "platform/SystemMemory.h"

#include <SDL.h>
#include <cstdint>
#include <cstdlib> // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {

// A 1024 x 1024 picture: the world backdrop (10 MiB, with its decode and its texture), the screen-sized
// copies the renderer makes and the level pictures come and go with level starts and would leave holes
// of their size; smaller blocks come and go with frames, and a fresh mapping for each would cost its
// page faults every time.
constexpr size_t LARGE_BLOCK_BYTES = 4 << 20;

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
constexpr uintptr_t PAGE_BYTES = 4096;

// A fresh mapping faults its pages in one at a time as SDL clears it; asked for at once, the system
// maps them all in one go, faster. Only the block's whole pages: nothing beyond it.
void populate(void* block, size_t bytes) {
    if (!block || bytes < LARGE_BLOCK_BYTES) return;
    const uintptr_t begin = (uintptr_t(block) + PAGE_BYTES - 1) & ~(PAGE_BYTES - 1);
    const uintptr_t end = (uintptr_t(block) + bytes) & ~(PAGE_BYTES - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

void* allocatePopulated(size_t bytes) {
    void* block = std::malloc(bytes);
    populate(block, bytes);
    return block;
}

void* zeroedPopulated(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr; // more than memory can hold
    void* block = std::calloc(count, size);
    populate(block, count * size);
    return block;
}

void* resized(void* block, size_t bytes) {
    return std::realloc(block, bytes);
}

void release(void* block) {
    std::free(block);
}
#endif

} // namespace

void returnLargeBlocksOnFree() {
#if defined(__GLIBC__)
    static const bool set = mallopt(M_MMAP_THRESHOLD, int(LARGE_BLOCK_BYTES)) == 1;
    (void)set;
#endif
}

void mapLargeSdlBlocksAtOnce() {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // The C heap's own functions underneath: blocks SDL had before the change free the same way.
    static const bool set = SDL_SetMemoryFunctions(allocatePopulated, zeroedPopulated, resized, release) == 0;
    (void)set;
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace platform
