#include "platform/ErrorMessage.h"

#include <SDL.h>
#include <cstdio>

namespace platform {

void showErrorMessage(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    // Without a display (or with the dummy driver) the window cannot open; the line above stays.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

} // namespace platform
