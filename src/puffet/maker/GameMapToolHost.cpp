/*
 * Connects the map tool to the game's stages, keys and images. While a host is registered,
 * PuffetKeyController can ask it about the level under test. makeStage() notes the newest stage
 * without owning it, and _levelStage() looks at that note afresh for each question, so the answers
 * change by themselves once the stage is gone or has ended.
 */
#include "puffet/maker/GameMapToolHost.h"

#include "mapwriter/MapWriter.h"
#include "puffet/Assets.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/base/StageClasses.h"
#include "puffet/maker/EditorPalette.h"
#include "zarn2D/MemberName.h"

namespace puffet::maker {

GameMapToolHost::GameMapToolHost(platform::Runtime& runtime) : _runtime(runtime) {
    // The host is registered before the listeners are added, so the first key event already finds
    // it.
    PuffetKeyController::core = this;
    PuffetKeyController::reset();
    _keyDown = runtime.keyboard.keyDown.add(
        {}, [](const platform::KeyEvent& e) { PuffetKeyController::_keyDown(e); });
    _keyUp =
        runtime.keyboard.keyUp.add({}, [](const platform::KeyEvent& e) { PuffetKeyController::_keyUp(e); });
}

GameMapToolHost::~GameMapToolHost() {
    _runtime.keyboard.keyDown.remove(_keyDown);
    _runtime.keyboard.keyUp.remove(_keyUp);
    // Cleared only if it still points here, so a host destroyed late does not unregister one made
    // after it.
    if (PuffetKeyController::core == this) PuffetKeyController::core = nullptr;
    PuffetKeyController::reset();
}

void GameMapToolHost::fillItems() {
    auto& items = zarn::mapwriter::MapWriter::items;
    // The list belongs to MapWriter and outlives a host; without clearing, a second call would
    // list the palette twice.
    items.clear();
    for (const PaletteItem& item : EditorPalette::items())
        items.push_back({item.label(), 0, item.typeName, item.colour()});
}

// The returned function keeps a pointer to this host and fills its cache, so it must not be called
// after the host is gone.
zarn::rendering::Render::TilesetImages GameMapToolHost::tilesets() {
    return [this](const std::string& assetName) -> std::shared_ptr<platform::BitmapData> {
        // Checked before the name becomes part of a path under the tilesets folder; a refused name
        // leaves no entry in the cache.
        if (!zarn::isPlainMemberName(assetName)) return nullptr;
        // The entry is made before the file is read, so a name is loaded once even if the load
        // gives no image.
        auto [held, added] = _tilesets.try_emplace(assetName);
        if (added)
            held->second = platform::BitmapData::loadPNG(
                (Assets::dataFolder / "tilesets" / (assetName + ".png")).string());
        return held->second;
    };
}

std::optional<std::string> GameMapToolHost::openFile(const platform::FileDialog::Filter& filter) {
    return platform::FileDialog::open(filter);
}

std::optional<std::string> GameMapToolHost::saveFile(const std::string& suggestedName) {
    return platform::FileDialog::save(suggestedName);
}

std::shared_ptr<zarn::ZarnStage> GameMapToolHost::makeStage(const std::string& qualifiedName) {
    auto stage = StageClasses::make(qualifiedName, Assets::levelObjects);
    // A weak reference, so the stage's lifetime stays with whoever holds the returned pointer.
    _made = stage;
    return stage;
}

// An expired stage locks to null, and the cast of null is null again, so no separate test is
// needed. The result is a bare pointer that does not keep the stage alive: use it at once and
// don't store it.
PuffetStage* GameMapToolHost::_levelStage() const {
    const auto stage = _made.lock();
    auto* level = dynamic_cast<PuffetStage*>(stage.get());
    return level && !level->ended() ? level : nullptr;
}

bool GameMapToolHost::levelStagePaused() const {
    const PuffetStage* level = _levelStage();
    return level && level->paused;
}

bool GameMapToolHost::levelStagePlayingIn() const {
    const PuffetStage* level = _levelStage();
    return level && level->isPlayingIn;
}

void GameMapToolHost::loadState() {
    if (PuffetStage* level = _levelStage()) level->loadState();
}

void GameMapToolHost::allowDoor() {
    if (PuffetStage* level = _levelStage()) level->allowDoor();
}

void GameMapToolHost::startStage(zarn::ZarnStage& stage) {
    if (auto* level = dynamic_cast<PuffetStage*>(&stage)) {
        level->startLevel();
        // The tool shows the level as it stands, with no level container to play it in.
        level->onPlayInComplete();
        level->resume();
    } else {
        stage.resume();
    }
}

} // namespace puffet::maker
