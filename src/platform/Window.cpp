#include "platform/Window.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace platform {

namespace {

// Whether the renderer's OpenGL is Mesa drawing on the CPU (no graphics card, a virtual display).
bool rasterisesOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).substr(0, 6) != "opengl")
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    if (!name) return false;
    const std::string_view rendererName(reinterpret_cast<const char*>(name));
    for (std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (rendererName.find(cpu) != std::string_view::npos) return true;
    return false;
}

// Whether the machine has a graphics device at all; without one, OpenGL could only draw on the CPU,
// and trying it would load the whole software driver for nothing.
bool hasGraphicsDevice() {
#ifdef __linux__
    std::error_code error;
    return std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidiactl", error);
#else
    return true;
#endif
}

// The window's renderer: the graphics card's, unless there is none or its OpenGL draws on the CPU;
// there SDL's own software renderer, presenting straight to the window, costs a fraction of it per
// frame. A renderer asked for by name (SDL_RENDER_DRIVER) is kept as it is.
SDL_Renderer* createRenderer(SDL_Window* window) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen = asked && *asked;
    SDL_Renderer* renderer = nullptr;
    if (chosen || hasGraphicsDevice()) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer && !chosen && rasterisesOnTheCpu(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) {
        if (!chosen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

} // namespace

Window::Window(const std::string& title, int width, int height, bool fullScreen) {
    // Hidden until the first picture, so the display mode chosen during start-up is set before the window
    // is mapped: without a window manager a mapped window does not follow a switch reliably.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    _window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    _renderer = createRenderer(_window);
    if (!_renderer) {
        SDL_DestroyWindow(_window);
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    setFullScreen(fullScreen);
}

Window::~Window() {
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
}

void Window::setFullScreen(bool on) {
    // Full screen as a borderless window over the whole display: every window manager, and none at
    // all, moves and sizes a window as asked, so SDL's idea of the size and the real window agree.
    if (on == _fullScreen) return;
    if (on) {
        SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(_window), &bounds) != 0) return;
        SDL_SetWindowBordered(_window, SDL_FALSE);
        SDL_SetWindowPosition(_window, bounds.x, bounds.y);
        SDL_SetWindowSize(_window, bounds.w, bounds.h);
    } else {
        SDL_SetWindowBordered(_window, SDL_TRUE);
        // The window and its frame within the part of the display that panels leave free; the frame
        // comes back only after the switch, so a tenth of the room is kept for it.
        int width = _windowedWidth, height = _windowedHeight;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(_window), &usable) == 0) {
            width = std::min(width, usable.w * 9 / 10);
            height = std::min(height, usable.h * 9 / 10);
        }
        SDL_SetWindowSize(_window, width, height);
        SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    _fullScreen = on;
}

void Window::holdFullScreen() {
    if (!_fullScreen) return;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(_window), &bounds) != 0) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    SDL_GetWindowSize(_window, &w, &h);
    if (x != bounds.x || y != bounds.y) SDL_SetWindowPosition(_window, bounds.x, bounds.y);
    if (w != bounds.w || h != bounds.h) SDL_SetWindowSize(_window, bounds.w, bounds.h);
}

void Window::show() {
    if (SDL_GetWindowFlags(_window) & SDL_WINDOW_HIDDEN) SDL_ShowWindow(_window);
}

bool Window::isFullScreen() const {
    return _fullScreen;
}

int Window::width() const {
    int w = 0;
    SDL_GetWindowSize(_window, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GetWindowSize(_window, nullptr, &h);
    return h;
}

int Window::pixelWidth() const {
    int w = 0;
    SDL_GetRendererOutputSize(_renderer, &w, nullptr);
    return w;
}

int Window::pixelHeight() const {
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, nullptr, &h);
    return h;
}

} // namespace platform
