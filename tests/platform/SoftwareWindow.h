#pragma once

// A window of the dummy video driver with SDL's software renderer: it draws into a surface without
// alpha, as the game's window does here.

#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

template <class Param, int Width, int Height>
class SoftwareWindowTest : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, Width, Height, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window);
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_TRUE(sdlRenderer);
    }
    void TearDown() override {
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
};

inline size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}
