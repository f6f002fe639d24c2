#pragma once

#include "mapwriter/MapToolHost.h"
#include "platform/BitmapData.h"
#include "platform/Runtime.h"
#include "zarn2D/rendering/Render.h"

#include <map>
#include <memory>
#include <string>

namespace puffet::maker {

// Runs the map tool on the game: test runs are stages of the game's stage classes with its level
// objects and its keys, the placeable types are the editor's palette, and maps are drawn with the
// game's tilesets. Needs Assets::init first.
class GameMapToolHost : public zarn::mapwriter::MapToolHost {
public:
    explicit GameMapToolHost(platform::Runtime& runtime);
    ~GameMapToolHost() override;
    GameMapToolHost(const GameMapToolHost&) = delete;
    GameMapToolHost& operator=(const GameMapToolHost&) = delete;

    // The editor's palette as the tool's types; call before the tool is made.
    static void fillItems();
    // The game's tileset images by asset name, read once from the build's data folder.
    zarn::rendering::Render::TilesetImages tilesets();

    std::optional<std::string> openFile(const platform::FileDialog::Filter& filter) override;
    std::optional<std::string> saveFile(const std::string& suggestedName) override;
    std::shared_ptr<zarn::ZarnStage> makeStage(const std::string& qualifiedName) override;
    // A game stage starts as the level-start card lets it; others resume.
    void startStage(zarn::ZarnStage& stage) override;

private:
    platform::Runtime& _runtime;
    platform::ListenerId _keyDown = 0, _keyUp = 0;
    std::map<std::string, std::shared_ptr<platform::BitmapData>> _tilesets;
};

} // namespace puffet::maker
