#pragma once

#include "platform/DisplayObject.h"
#include "platform/Sprite.h"
#include "zarn2D/GameScreen.h"
#include "zarn2D/LevelPack.h"
#include "zarn2D/ZarnStage.h"

#include <memory>
#include <string>

namespace zarn {

class ObjectRegistry;

// The root display object of a game on the engine: which level pack, world and level are current,
// and the one level, menu and overlay now shown. These are the plain forms of the level and screen
// operations; the game's controller overrides most of them, and every operation here calls the others
// through their overridable forms.
class ZarnGame : public platform::Sprite {
public:
    // Level documents name their classes through the registry; it must outlive the game.
    explicit ZarnGame(const ObjectRegistry& registry) : _registry(registry) {}

    std::shared_ptr<ZarnStage> level;               // the level shown, or none
    std::shared_ptr<GameScreen> menu;               // the full-screen menu shown, or none
    std::shared_ptr<GameScreen> overlay;            // the panel above them, or none
    std::shared_ptr<platform::DisplayObject> stats; // optional monitor, kept on top of a new level
    const LevelPack* _currentGame = nullptr;
    int _currentWorld = 0;
    int _currentLevel = 0;

    // Clears the level, then the menu, then the overlay, each when shown.
    virtual void clearScreen();
    // The base knows no menu names: it only clears the screen.
    virtual void showMenu(const std::string& name);
    virtual void clearMenu();
    // Tears the given menu down and takes it off the root if it is still there; `menu` is left alone.
    virtual void clearMenu_specific(const std::shared_ptr<GameScreen>& shown);

    virtual void setCurrentGame(const LevelPack* pack) { _currentGame = pack; }
    virtual const LevelPack* currentGame() const { return _currentGame; }
    virtual void setCurrentWorld(int world) { _currentWorld = world; }
    virtual int currentWorld() const { return _currentWorld; }
    virtual void setCurrentLevel(int levelIndex) { _currentLevel = levelIndex; }
    virtual int currentLevel() const { return _currentLevel; }
    // The name at the current position, or "" when the pack, world or level is out of range.
    virtual std::string currentLevelName() const;

    // Makes the position current, releases the stage's shared tile sheet, and shows the level.
    virtual void loadLevel(const LevelPack* pack, int world, int levelIndex);
    // A fresh world for the named level: its art from the "<name>_tmx" member when there is one, its
    // objects from the member of that name as a level-object document. A broken document throws
    // LevelDataError (the pack's own data is wrong).
    virtual void showLevel(const std::string& name);
    // The next level of the pack, across worlds; past the last, only clears the screen.
    virtual void showNextLevel();
    // The previous level of the pack, across worlds; before the first, only clears the screen.
    virtual void showPrevLevel();
    virtual void restartLevel();
    virtual void clearLevel();
    // The base knows no overlay names: nothing happens.
    virtual void showOverlay(const std::string& name);
    virtual void clearOverlay();

protected:
    // The current pack's world at `index`, or nullptr.
    const WorldRecord* _world(int index) const;
    void _removeFromRoot(const platform::DisplayObject& child);

    const ObjectRegistry& _registry;
};

} // namespace zarn
