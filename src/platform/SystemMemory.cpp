#include "platform/SystemMemory.h"

#include <SDL.h>
#include <cstdint>
#include <cstdlib> // defines __GLIBC__ on glibc
#include <cstring>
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

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr size_t HUGE_PAGE_BYTES = 2 << 20;

// Only the whole huge pages inside the block: it takes no more memory than it asks for.
void adviseHugePages(void* block, size_t bytes) {
    if (!block || bytes < LARGE_BLOCK_BYTES) return;
    const uintptr_t begin = (uintptr_t(block) + HUGE_PAGE_BYTES - 1) & ~uintptr_t(HUGE_PAGE_BYTES - 1);
    const uintptr_t end = (uintptr_t(block) + bytes) & ~uintptr_t(HUGE_PAGE_BYTES - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void* allocateOnHugePages(size_t bytes) {
    if (bytes < LARGE_BLOCK_BYTES) return std::malloc(bytes);
    void* block = nullptr;
    if (posix_memalign(&block, HUGE_PAGE_BYTES, bytes) != 0) return nullptr;
    adviseHugePages(block, bytes);
    return block;
}

void* zeroedOnHugePages(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    if (count * size < LARGE_BLOCK_BYTES) return std::calloc(count, size);
    void* block = allocateOnHugePages(count * size);
    if (block) std::memset(block, 0, count * size);
    return block;
}

void* resizedOnHugePages(void* block, size_t bytes) {
    void* resized = std::realloc(block, bytes);
    adviseHugePages(resized, bytes);
    return resized;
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

void putLargeSdlBlocksOnHugePages() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // SDL's own allocator is the C heap's too: blocks it handed out before the change free the same way.
    static const bool set =
        SDL_SetMemoryFunctions(allocateOnHugePages, zeroedOnHugePages, resizedOnHugePages, release) == 0;
    (void)set;
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace platform
