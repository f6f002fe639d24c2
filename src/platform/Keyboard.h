#pragma once

#include "platform/Signal.h"

#include <cstdint>
#include <string>

namespace platform {

struct KeyEvent {
    int keyCode = 0;     // the game's key code (see Keyboard)
    bool repeat = false; // sent by auto-repeat while the key is held
};

// The keyboard as the game sees it: key-down and key-up in the game's key codes (auto-repeat arrives as
// repeated key-downs) and typed text for editable fields, in the order the player produced them.
class Keyboard {
public:
    // Letters are their upper-case ASCII codes and digits their ASCII codes.
    static constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, SHIFT = 16, CONTROL = 17, ALT = 18, ESCAPE = 27,
                         SPACE = 32, PAGE_UP = 33, PAGE_DOWN = 34, END = 35, HOME = 36, LEFT = 37, UP = 38,
                         RIGHT = 39, DOWN = 40, INSERT = 45, DELETE = 46, F1 = 112, F12 = 123;
    // A phone's hardware keys, beyond the range the game's key table holds.
    static constexpr int BACK = 0x01000016, MENU = 0x01000012, SEARCH = 0x0100001F;

    // The game's code of an SDL key (SDL_Keycode), or 0 for a key the game has no code for.
    static int codeOfSdlKey(int32_t sdlKey);

    Signal<const KeyEvent&> keyDown;
    Signal<const KeyEvent&> keyUp;
    Signal<const std::string&> textInput; // UTF-8
};

} // namespace platform
