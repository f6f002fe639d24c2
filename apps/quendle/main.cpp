// The game's entry point: opens the window and the sound device, builds the game, and runs the frame
// loop until the player quits. With QUENDLE_FRAME_LOG set in the environment it prints frame times.
#include "puffet/Main.h"

#include "platform/Accelerometer.h"
#include "platform/AudioDevice.h"
#include "platform/ErrorMessage.h"
#include "platform/Runtime.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"

#include <cstdlib>
#include <exception>
#include <memory>

int main() {
    try {
        puffet::Config::readServerSettings();
        puffet::Assets::decodeSheetAtInit = true;
        platform::Runtime runtime(
            {.headless = false, .frameTimeLog = std::getenv("QUENDLE_FRAME_LOG") != nullptr});
        platform::AudioDevice audio;
        // Without an accelerometer tilt control stays off and its settings are hidden.
        puffet::Config::accelerometerIsSupported = platform::Accelerometer::isSupported();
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
