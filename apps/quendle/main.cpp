// The game's entry point: opens the window and runs the frame loop until the player quits.
#include "platform/Runtime.h"

#include <cstdio>
#include <exception>

int main() {
    try {
        platform::Runtime runtime({.headless = false});
        runtime.backgroundColor = 0x2B2A4C;
        runtime.setKeepAwake(true);
        runtime.keyboard.keyDown.add({}, [&runtime](const platform::KeyEvent& event) {
            if (event.keyCode == platform::Keyboard::ESCAPE) runtime.quit();
        });
        runtime.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quendle: %s\n", error.what());
        return 1;
    }
    return 0;
}
