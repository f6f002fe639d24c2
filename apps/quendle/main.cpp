// The game's entry point: opens the window and runs the frame loop until the player quits.
#include "platform/Fonts.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace {

std::shared_ptr<platform::TextField> makeTitle(const platform::Runtime& runtime) {
    auto title = std::make_shared<platform::TextField>();
    title->format = {.size = 120, .color = 0xF4EBD9, .align = platform::TextAlign::Center};
    title->autoSize = platform::TextFieldAutoSize::Left;
    title->mouseEnabled = false;
    title->text = "Quendle";
    title->x = (runtime.stageWidth() - title->width()) / 2;
    title->y = (runtime.stageHeight() - title->height()) / 2;
    return title;
}

} // namespace

int main() {
    try {
        platform::Runtime runtime({.headless = false});
        platform::Fonts::registerFont("Fredoka One", QUENDLE_DATA_DIR "/fonts/game.ttf");
        runtime.backgroundColor = 0x2B2A4C;
        runtime.setKeepAwake(true);
        runtime.stage->addChild(makeTitle(runtime));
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
