#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

// The desktop window and its renderer: OpenGL where a graphics device draws it, SDL's software renderer
// where the processor would.
class Window {
public:
    Window(const std::string& title, int width, int height, bool fullScreen);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Full screen at the desktop's own resolution, or back to the window at its earlier size.
    void setFullScreen(bool on);
    bool isFullScreen() const;
    // A window manager may place a window that loses its frame by where the frame was: full screen
    // puts it back over the display whenever it has moved.
    void holdFullScreen();
    // Maps the window (it is made hidden).
    void show();
    // Size in window coordinates (the coordinates of pointer events).
    int width() const;
    int height() const;
    // Size of what the renderer draws into, in pixels (larger than the window's size on high-density
    // screens).
    int pixelWidth() const;
    int pixelHeight() const;

    SDL_Window* sdlWindow() const { return _window; }
    SDL_Renderer* sdlRenderer() const { return _renderer; }

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _fullScreen = false;
    int _windowedWidth = 0, _windowedHeight = 0; // restored on leaving full screen
};

} // namespace platform
