// Our loop's faded one-to-one copies and fills must leave every word of the target as SDL's own blit of
// a surface without alpha, faded by its per-surface alpha, leaves it: every alpha, both kinds of
// 32-bit target, cut by the source's edges and by the clip.

#include "platform/FadedCopy.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace platform;

namespace {

constexpr int WIDTH = 97, HEIGHT = 41;             // the target
constexpr int IMAGE_WIDTH = 61, IMAGE_HEIGHT = 29; // the copied picture

struct Case {
    const char* name;
    SDL_Rect source; // within the picture, or reaching beyond it
    int x, y;        // where its corner lands
    SDL_Rect clip;
};

const Case CASES[] = {
    {"Inside", {0, 0, IMAGE_WIDTH, IMAGE_HEIGHT}, 13, 6, {0, 0, WIDTH, HEIGHT}},
    {"PartOfThePicture", {7, 3, 33, 17}, 40, 20, {0, 0, WIDTH, HEIGHT}},
    {"OneColumn", {9, 2, 1, 20}, 5, 5, {0, 0, WIDTH, HEIGHT}},
    {"ShortRows", {1, 1, 3, 9}, 90, 1, {0, 0, WIDTH, HEIGHT}},
    {"SourceBeforeThePicture", {-5, -4, 30, 20}, 10, 10, {0, 0, WIDTH, HEIGHT}},
    {"SourceBeyondThePicture", {50, 20, 30, 20}, 0, 0, {0, 0, WIDTH, HEIGHT}},
    {"CutByTheClip", {0, 0, IMAGE_WIDTH, IMAGE_HEIGHT}, 3, 2, {11, 7, 37, 15}},
    {"OverTheTargetsEdges", {0, 0, IMAGE_WIDTH, IMAGE_HEIGHT}, 60, 25, {0, 0, WIDTH, HEIGHT}},
    {"BeforeTheTargetsCorner", {0, 0, IMAGE_WIDTH, IMAGE_HEIGHT}, -20, -9, {0, 0, WIDTH, HEIGHT}},
    {"MissingTheClip", {0, 0, 20, 10}, 0, 0, {50, 20, 10, 10}},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Random words, their top bytes too: a blit must neither look at the source's nor lose the target's.
SDL_Surface* noise(int width, int height, Uint32 format, uint32_t seed) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x)
            row[x] = random();
    }
    return surface;
}

std::vector<uint32_t> words(const SDL_Surface* surface) {
    std::vector<uint32_t> out(size_t(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(&out[size_t(y) * surface->w],
                    static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                    size_t(surface->w) * 4);
    return out;
}

scaledblend::Target targetOf(SDL_Surface* surface, const SDL_Rect& clip) {
    const scaledblend::Rect whole{0, 0, surface->w, surface->h};
    return {static_cast<uint32_t*>(surface->pixels),
            surface->pitch / 4,
            surface->w,
            surface->h,
            surface->format->Amask != 0,
            whole.intersection({clip.x, clip.y, clip.w, clip.h})};
}

// Where the words differ, as "(x, y) ours != SDL's", the first few.
std::string differences(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& sdl) {
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < ours.size() && shown < 4; ++i)
        if (ours[i] != sdl[i]) {
            char line[80];
            std::snprintf(line, sizeof line, "(%zu, %zu) %08x != %08x; ", i % WIDTH, i / WIDTH, ours[i],
                          sdl[i]);
            out += line, ++shown;
        }
    return out;
}

// SDL's blit of `source` faded by `alpha` with its corner at (x, y), the target clipped.
std::vector<uint32_t> blitBySdl(SDL_Surface* source, SDL_Rect from, int x, int y, uint8_t alpha,
                                Uint32 format, const SDL_Rect& clip, uint32_t seed) {
    SDL_Surface* target = noise(WIDTH, HEIGHT, format, seed);
    SDL_SetClipRect(target, &clip);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(source, alpha);
    SDL_Rect to{x, y, from.w, from.h};
    SDL_BlitSurface(source, &from, target, &to);
    std::vector<uint32_t> out = words(target);
    SDL_FreeSurface(target);
    return out;
}

class FadedCopyTest : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(FadedCopyTest, LeavesEveryWordAsSdlsBlitAtEveryAlpha) {
    const Case& c = GetParam();
    SDL_Surface* picture = noise(IMAGE_WIDTH, IMAGE_HEIGHT, SDL_PIXELFORMAT_RGB888, 7);
    const scaledblend::OpaqueImage image{static_cast<const uint32_t*>(picture->pixels), picture->pitch / 4,
                                         IMAGE_WIDTH, IMAGE_HEIGHT};
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
        for (int alpha = 0; alpha < 255; ++alpha) {
            SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " alpha " << alpha);
            const std::vector<uint32_t> sdl =
                blitBySdl(picture, c.source, c.x, c.y, uint8_t(alpha), format, c.clip, 11);
            SDL_Surface* target = noise(WIDTH, HEIGHT, format, 11);
            scaledblend::fadedCopy({c.source.x, c.source.y, c.source.w, c.source.h}, c.x, c.y, image,
                                   uint8_t(alpha), targetOf(target, c.clip));
            const std::vector<uint32_t> ours = words(target);
            SDL_FreeSurface(target);
            ASSERT_EQ(ours, sdl) << differences(ours, sdl);
        }
    SDL_FreeSurface(picture);
}

// A fill is SDL's blit of a picture of the colour the fill's size, laid on its rectangle.
TEST_P(FadedCopyTest, FillsAsSdlBlitsAPictureOfTheColour) {
    const Case& c = GetParam();
    const SDL_Rect area{c.x, c.y, c.source.w, c.source.h};
    for (const uint32_t colour : {0x000000u, 0xFFFFFFu, 0x7F80FEu, 0x13C4A9u}) {
        SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(tile, nullptr, colour);
        for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
            for (int alpha = 0; alpha < 255; ++alpha) {
                SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " colour " << std::hex
                                                << colour << std::dec << " alpha " << alpha);
                const std::vector<uint32_t> sdl = blitBySdl(tile, {0, 0, area.w, area.h}, area.x, area.y,
                                                            uint8_t(alpha), format, c.clip, 5);
                SDL_Surface* target = noise(WIDTH, HEIGHT, format, 5);
                scaledblend::fadedFill({area.x, area.y, area.w, area.h}, colour, uint8_t(alpha),
                                       targetOf(target, c.clip));
                const std::vector<uint32_t> ours = words(target);
                SDL_FreeSurface(target);
                ASSERT_EQ(ours, sdl) << differences(ours, sdl);
            }
        SDL_FreeSurface(tile);
    }
}

INSTANTIATE_TEST_SUITE_P(Blits, FadedCopyTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });
