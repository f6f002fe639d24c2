// The game's entry point: opens the window and the sound device, builds the game, and runs the frame
// loop until the player quits.
#include "puffet/Main.h"

#include "platform/AudioDevice.h"
#include "platform/ErrorMessage.h"
#include "platform/Runtime.h"

#include <exception>
#include <memory>

int main() {
    try {
        platform::Runtime runtime({.headless = false});
        platform::AudioDevice audio;
        auto game = std::make_shared<puffet::Main>(runtime);
        runtime.stage->addChild(game);
        game->start();
        runtime.run();
        runtime.stage->removeChild(*game);
    } catch (const std::exception& error) {
        platform::showErrorMessage("Quendle cannot go on", error.what());
        return 1;
    }
    return 0;
}
