#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

// The desktop window and its hardware renderer.
class Window {
public:
    Window(const std::string& title, int width, int height, bool fullScreen);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Full screen at the desktop's own resolution, or back to the window.
    void setFullScreen(bool on);
    bool isFullScreen() const;
    // Size in window coordinates (the coordinates of pointer events).
    int width() const;
    int height() const;

    SDL_Window* sdlWindow() const { return _window; }
    SDL_Renderer* sdlRenderer() const { return _renderer; }

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
};

} // namespace platform
