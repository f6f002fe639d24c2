#pragma once

#include "mapwriter/MapToolHost.h"
#include "platform/BitmapData.h"
#include "platform/Runtime.h"
#include "puffet/base/KeyRoutingHost.h"
#include "zarn2D/rendering/Render.h"

#include <map>
#include <memory>
#include <string>

namespace puffet {
class PuffetStage;
}

namespace puffet::maker {

// Runs the map tool on the game: test runs are stages of the game's stage classes with its level
// objects, played with the keys routed as in the game (turns relative to the gravity, none while the
// level plays in); the placeable types are the editor's palette, and maps are drawn with the game's
// tilesets. Needs Assets::init first.
class GameMapToolHost : public zarn::mapwriter::MapToolHost, public KeyRoutingHost {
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
    // A game stage starts as the level-start card lets it, its play-in over at once; others resume.
    void startStage(zarn::ZarnStage& stage) override;

    // The key router's questions, about the stage of the test run. The tool keeps Escape for itself
    // and the game's hot keys have no screens to go to here.
    bool menuTakesKeys() const override { return !_levelStage(); }
    bool hasLevelStage() const override { return _levelStage() != nullptr; }
    bool levelStagePaused() const override;
    bool levelStagePlayingIn() const override;
    void showMenu(const std::string&) override {}
    void debugMode() override {}
    void showPrevLevel() override {}
    void showNextLevel() override {}
    void playCurrentWorldMusic() override {}
    void playCurrentWorldMusic_enemies() override {}
    void escapeKey() override {}
    void enterKey() override {}
    void loadState() override;
    void allowDoor() override;
    double levelCameraScale() const override { return 1; }
    void tweenLevelCameraScale(double, double) override {}

private:
    // The game stage of the test run under way, or nullptr.
    PuffetStage* _levelStage() const;

    platform::Runtime& _runtime;
    std::weak_ptr<zarn::ZarnStage> _made; // the stage made last
    platform::ListenerId _keyDown = 0, _keyUp = 0;
    std::map<std::string, std::shared_ptr<platform::BitmapData>> _tilesets;
};

} // namespace puffet::maker
