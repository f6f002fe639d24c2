// The desktop map tool: lays out levels on a large grid, test-runs them in the game's stages and saves
// them as level documents, Tiled maps or level classes.
//   quendle_maptool [MAP.tmx]   (a map to open at start)
#include "mapwriter/MapTool.h"
#include "platform/AudioDevice.h"
#include "platform/ErrorMessage.h"
#include "platform/Runtime.h"
#include "puffet/Assets.h"
#include "puffet/maker/GameMapToolHost.h"

#include <exception>
#include <memory>

int main(int argc, char** argv) {
    try {
        platform::Runtime runtime(
            {.headless = false, .width = 1280, .height = 800, .title = "Quendle map tool"});
        runtime.backgroundColor = 0xB8B8B8;
        platform::AudioDevice audio;
        puffet::Assets::init();
        puffet::maker::GameMapToolHost::fillItems();
        puffet::maker::GameMapToolHost host(runtime);
        auto tool = std::make_shared<zarn::mapwriter::MapTool>(runtime, host);
        tool->assetClass = host.tilesets();
        runtime.stage->addChild(tool);
        tool->init();
        if (argc > 1) tool->loadMapFile(argv[1]);
        runtime.run();
        runtime.stage->removeChild(*tool);
    } catch (const std::exception& error) {
        platform::showErrorMessage("The map tool cannot go on", error.what());
        return 1;
    }
    return 0;
}
