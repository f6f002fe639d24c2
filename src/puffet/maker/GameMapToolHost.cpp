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
    PuffetKeyController::reset();
    _keyDown = runtime.keyboard.keyDown.add(
        {}, [](const platform::KeyEvent& e) { PuffetKeyController::_keyDown(e); });
    _keyUp =
        runtime.keyboard.keyUp.add({}, [](const platform::KeyEvent& e) { PuffetKeyController::_keyUp(e); });
}

GameMapToolHost::~GameMapToolHost() {
    _runtime.keyboard.keyDown.remove(_keyDown);
    _runtime.keyboard.keyUp.remove(_keyUp);
    PuffetKeyController::reset();
}

void GameMapToolHost::fillItems() {
    auto& items = zarn::mapwriter::MapWriter::items;
    items.clear();
    for (const PaletteItem& item : EditorPalette::items())
        items.push_back({item.label(), 0, item.typeName, item.colour()});
}

zarn::rendering::Render::TilesetImages GameMapToolHost::tilesets() {
    return [this](const std::string& assetName) -> std::shared_ptr<platform::BitmapData> {
        if (!zarn::isPlainMemberName(assetName)) return nullptr;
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
    return StageClasses::make(qualifiedName, Assets::levelObjects);
}

void GameMapToolHost::startStage(zarn::ZarnStage& stage) {
    if (auto* level = dynamic_cast<PuffetStage*>(&stage)) {
        level->startLevel();
        level->resume();
    } else {
        stage.resume();
    }
}

} // namespace puffet::maker
