#pragma once

#include "puffet/base/LevelRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class BitmapData;
class DisplayObject;
class Sprite;
} // namespace platform

namespace puffet {

class PuffetStage;
class Timekeeper;

// What the level stage asks of the game's central controller. The controller implements it and
// registers itself as PuffetStage::core for as long as it lives; without one (the map tool, plain
// tests) the stage plays on its own: no level container to turn, no record handed on, no panels.
class LevelHost {
public:
    virtual ~LevelHost() = default;

    // The skin pair: slot 0 names the first character's sprite prefix, slot 1 the second's.
    static inline std::array<std::string, 2> playerSpriteNames = {"puffet", "vaviz"};

    // The display container the level sits in; the stage turns, zooms and fades it.
    virtual platform::Sprite& levelContainer() = 0;
    // The current level's index in its world, from 0 (even: the first character plays).
    virtual int currentLevel() const = 0;
    // The current level's name in the current pack, "" when there is none.
    virtual std::string currentLevelName() const = 0;
    virtual bool hasCurrentGame() const = 0;
    // "" in normal play, "editor" or "browser" while those screens' levels are played.
    virtual std::string returnToScreen() const = 0;
    // The shared level last opened in the online browser.
    virtual std::string currentSharedLevelName() const = 0;
    virtual std::string currentSharedLevelAuthor() const = 0;
    virtual Timekeeper& timekeeper() = 0;
    // An image of the current level pack ("forest_dirt_32", a tileset's "<name>_32"), or nullptr.
    virtual std::shared_ptr<platform::BitmapData> levelPackImage(const std::string& member) const = 0;
    // The current menu is the level editor or the online browser.
    virtual bool menuIsEditorOrBrowser() const = 0;
    // The pause overlay's egg counters, egg 1 first; all null while no pause overlay is shown.
    virtual std::array<std::shared_ptr<platform::DisplayObject>, 3> eggCounters() const { return {}; }

    virtual void log_recordLevel(const LevelRecord& record) = 0;
    virtual void setAchievement(const std::string& id) = 0;
    virtual void uploadScore(uint32_t levelMilliseconds) = 0;
    virtual void showOverlay(const std::string& name) = 0;
    virtual void restartLevel() = 0;
    virtual void playCurrentWorldMusic() = 0;
    // The edited level has been won in a test play.
    virtual void editorLevelWon() = 0;
    // Asks the editor or the online browser to drop its render stage.
    virtual void puffetMakerRemoveRender() = 0;
    // The stage has been torn down: the controller forgets it (and opens the title without a pack).
    virtual void levelEnded(PuffetStage& stage) = 0;
};

} // namespace puffet
