#include "platform/SystemMemory.h"

#include <SDL.h>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

using namespace platform;

// Once our allocator is SDL's, its blocks small and large, grown and shrunk across the size from which
// pages are mapped at once, keep what they hold, start cleared where asked and free as any other.
TEST(SystemMemory, SdlBlocksKeepTheirContentAcrossTheLargeBlockSize) {
    mapLargeSdlBlocksAtOnce();
    constexpr size_t SMALL = 1000, LARGE = size_t(9) << 20;

    auto* grown = static_cast<uint8_t*>(SDL_malloc(SMALL));
    ASSERT_NE(grown, nullptr);
    for (size_t i = 0; i < SMALL; ++i)
        grown[i] = uint8_t(i * 7);
    grown = static_cast<uint8_t*>(SDL_realloc(grown, LARGE));
    ASSERT_NE(grown, nullptr);
    for (size_t i = 0; i < SMALL; ++i)
        ASSERT_EQ(grown[i], uint8_t(i * 7)) << i;
    std::memset(grown, 0x5A, LARGE);
    grown = static_cast<uint8_t*>(SDL_realloc(grown, SMALL));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[SMALL - 1], 0x5A);
    SDL_free(grown);

    auto* large = static_cast<uint8_t*>(SDL_malloc(LARGE + 3)); // not a whole number of pages
    ASSERT_NE(large, nullptr);
    std::memset(large, 0xA5, LARGE + 3);
    EXPECT_EQ(large[LARGE + 2], 0xA5);
    SDL_free(large);

    auto* zeroed = static_cast<uint32_t*>(SDL_calloc(LARGE / 4, 4));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(zeroed[0] | zeroed[LARGE / 8] | zeroed[LARGE / 4 - 1], 0u);
    SDL_free(zeroed);
    EXPECT_EQ(SDL_calloc(SIZE_MAX / 2, 4), nullptr); // a count times a size beyond memory's reach

    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(screen, nullptr);
    const auto* pixels = static_cast<const uint32_t*>(screen->pixels);
    EXPECT_EQ(pixels[0] | pixels[1920 * 1080 - 1], 0u);
    SDL_FreeSurface(screen);
}
