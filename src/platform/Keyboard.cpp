/*
 * Translates SDL key codes into the game's codes. Letters, digits and F1 to F12 are computed from
 * their offset within a contiguous SDL range; other keys go through a lookup table, and a key
 * found in neither gives 0.
 */
#include "platform/Keyboard.h"

#include <SDL.h>
#include <unordered_map>

namespace platform {

namespace {

const std::unordered_map<SDL_Keycode, int>& namedKeys() {
    // Built on the first call and shared by later ones. Left and right modifiers map to one code,
    // so the game cannot tell them apart.
    static const std::unordered_map<SDL_Keycode, int> table = {
        {SDLK_BACKSPACE, Keyboard::BACKSPACE},
        {SDLK_TAB, Keyboard::TAB},
        {SDLK_RETURN, Keyboard::ENTER},
        {SDLK_KP_ENTER, Keyboard::ENTER},
        {SDLK_LSHIFT, Keyboard::SHIFT},
        {SDLK_RSHIFT, Keyboard::SHIFT},
        {SDLK_LCTRL, Keyboard::CONTROL},
        {SDLK_RCTRL, Keyboard::CONTROL},
        {SDLK_LALT, Keyboard::ALT},
        {SDLK_RALT, Keyboard::ALT},
        {SDLK_ESCAPE, Keyboard::ESCAPE},
        {SDLK_SPACE, Keyboard::SPACE},
        {SDLK_PAGEUP, Keyboard::PAGE_UP},
        {SDLK_PAGEDOWN, Keyboard::PAGE_DOWN},
        {SDLK_END, Keyboard::END},
        {SDLK_HOME, Keyboard::HOME},
        {SDLK_LEFT, Keyboard::LEFT},
        {SDLK_UP, Keyboard::UP},
        {SDLK_RIGHT, Keyboard::RIGHT},
        {SDLK_DOWN, Keyboard::DOWN},
        {SDLK_INSERT, Keyboard::INSERT},
        {SDLK_DELETE, Keyboard::DELETE},
        {SDLK_AC_BACK, Keyboard::BACK},
        {SDLK_MENU, Keyboard::MENU},
        {SDLK_AC_SEARCH, Keyboard::SEARCH},
    };
    return table;
}

} // namespace

int Keyboard::codeOfSdlKey(int32_t sdlKey) {
    // SDL numbers letter keys by their lower-case characters: SDLK_c, two past SDLK_a, becomes 'A'
    // + 2 = 67.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return 'A' + (sdlKey - SDLK_a);
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return '0' + (sdlKey - SDLK_0);
    // F5 gives 112 + 4 = 116.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return F1 + (sdlKey - SDLK_F1);
    auto it = namedKeys().find(sdlKey);
    return it == namedKeys().end() ? 0 : it->second;
}

} // namespace platform
