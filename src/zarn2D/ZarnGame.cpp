/*
 * Switches a game between levels by tearing down what is shown and building a fresh stage from the
 * current pack. The position is kept as world and level indices; next and previous change those
 * first, then resolve them to a name for showLevel. Clearing empties the shown pointer before
 * teardown, so a nested call to the same clear finds nothing to do, while a local pointer keeps
 * the screen alive until it is off the root.
 */
#include "zarn2D/ZarnGame.h"

#include "zarn2D/TmxProfile.h"
#include "zarn2D/Z2dDocument.h"
#include "zarn2D/rendering/Render.h"

namespace zarn {

void ZarnGame::clearScreen() {
    if (level) clearLevel();
    if (menu) clearMenu();
    if (overlay) clearOverlay();
}

void ZarnGame::showMenu(const std::string& /*name*/) {
    clearScreen();
}

void ZarnGame::clearMenu() {
    if (!menu) return;
    const auto shown = std::move(menu);
    shown->clear();
    _removeFromRoot(*shown);
}

void ZarnGame::clearMenu_specific(const std::shared_ptr<GameScreen>& shown) {
    if (!shown) return;
    shown->clear();
    _removeFromRoot(*shown);
}

void ZarnGame::clearOverlay() {
    if (!overlay) return;
    const auto shown = std::move(overlay);
    shown->clear();
    _removeFromRoot(*shown);
}

void ZarnGame::clearLevel() {
    if (!level) return;
    const auto shown = std::move(level);
    shown->end();
    _removeFromRoot(*shown->display);
}

void ZarnGame::_removeFromRoot(const platform::DisplayObject& child) {
    // A screen that sits under another parent, or under none, is left where it is.
    if (child.parent == this) removeChild(child);
}

const WorldRecord* ZarnGame::_world(int index) const {
    const LevelPack* pack = currentGame();
    if (!pack || index < 0) return nullptr;
    const auto& worlds = pack->worlds();
    return size_t(index) < worlds.size() ? &worlds[size_t(index)] : nullptr;
}

std::string ZarnGame::currentLevelName() const {
    const WorldRecord* world = _world(currentWorld());
    const int index = currentLevel();
    if (!world || index < 0 || size_t(index) >= world->levels.size()) return "";
    return world->levels[size_t(index)];
}

void ZarnGame::loadLevel(const LevelPack* pack, int world, int levelIndex) {
    setCurrentGame(pack);
    setCurrentWorld(world);
    setCurrentLevel(levelIndex);
    // The sheet is static and so outlives each stage. Next, previous and restart go straight to
    // showLevel and keep using it; only a load through here drops it.
    if (ZarnStage::bg_src) {
        ZarnStage::bg_src->dispose();
        ZarnStage::bg_src.reset();
    }
    showLevel(currentLevelName());
}

void ZarnGame::showLevel(const std::string& name) {
    clearScreen();
    const LevelPack* pack = currentGame();
    if (!pack) return;
    level = std::make_shared<ZarnStage>(_registry);
    addChild(level->display);
    if (const auto art = pack->document(name + "_tmx")) {
        if (auto bg = rendering::Render::tmxBmp(TmxProfile::parse(*art), ZarnStage::bg_src.get())) {
            level->bg = bg;
            // Index 0 puts the art beneath the bodies, whose displays loadZ2D appends afterwards.
            level->display->addChildAt(bg, 0);
        }
    }
    if (const auto objects = pack->document(name)) level->loadZ2D(Z2dDocument::parse(*objects));
    // Added again after the level's display, so that it is drawn above it.
    if (stats) addChild(stats);
}

void ZarnGame::showNextLevel() {
    const WorldRecord* world = _world(currentWorld());
    if (!world) return;
    setCurrentLevel(currentLevel() + 1);
    // With 5 levels, moving on from index 4 gives 5, which becomes level 0 of the next world.
    if (currentLevel() >= int(world->levels.size())) {
        setCurrentWorld(currentWorld() + 1);
        setCurrentLevel(0);
    }
    if (currentWorld() >= int(currentGame()->worlds().size()))
        clearScreen();
    else
        showLevel(currentLevelName());
}

void ZarnGame::showPrevLevel() {
    if (!_world(currentWorld())) return;
    setCurrentLevel(currentLevel() - 1);
    // From level 0 of world 1 the index falls to -1, so world 0 is entered at its last level,
    // index 5 if it has 6. Before world 0 there is no record, and the negative world index leads
    // to a cleared screen.
    if (currentLevel() < 0) {
        setCurrentWorld(currentWorld() - 1);
        if (const WorldRecord* world = _world(currentWorld())) setCurrentLevel(int(world->levels.size()) - 1);
    }
    if (currentWorld() < 0)
        clearScreen();
    else
        showLevel(currentLevelName());
}

void ZarnGame::restartLevel() {
    if (level) level->end();
    clearScreen();
    showLevel(currentLevelName());
}

void ZarnGame::showOverlay(const std::string& /*name*/) {}

} // namespace zarn
