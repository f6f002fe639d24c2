/*
 * Builds the cutscene pictures once, in the constructor: each name in CHILD_NAMES gets a node at
 * the same index of _children, with an empty clip where its entry is absent or fails to parse, so
 * child() has a node for each listed name. The constructor also settles when pictures are cut, and
 * cutPictures acts only if that was put off.
 */
#include "puffet/cutscenes/IntroScene.h"

#include "platform/WholeFile.h"
#include "puffet/Assets.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace puffet::cutscenes {

namespace {

// A one-frame clip with nothing in it: what a child the file does not hold shows.
zarn::ui::ClipDocument emptyClip() {
    zarn::ui::ClipDocument clip;
    clip.length = clip.loopFrom = 1;
    return clip;
}

nlohmann::json readScene(const std::string& path) {
    const std::optional<std::string> text = platform::WholeFile::read(path);
    if (!text) {
        std::cerr << "IntroScene: " << path << " is not there (content not built?)\n";
        return nlohmann::json::object();
    }
    // With exceptions off, bad syntax gives a discarded value, which is_object() rejects too, so
    // one test covers both failures.
    auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (!json.is_object()) {
        std::cerr << "IntroScene: " << path << " is not an object of clips\n";
        return nlohmann::json::object();
    }
    return json;
}

} // namespace

std::string IntroScene::filePath() {
    return (Assets::dataFolder / "clips" / "IntroScene.json").string();
}

IntroScene::IntroScene() {
    // Sheet and atlas are stored together or not at all, because cutPictures tests only _sheet
    // before it dereferences both.
    const bool cutsLater = Assets::keepSpriteSheet && Assets::spriteSheet && Assets::tm;
    if (cutsLater) _sheet = Assets::spriteSheet, _atlas = Assets::tm;
    const platform::BitmapData* sheetNow = cutsLater ? nullptr : Assets::spriteSheet.get();
    const zarn::rendering::TextureMap* atlasNow = cutsLater ? nullptr : Assets::tm.get();
    const nlohmann::json scene = readScene(filePath());
    for (size_t i = 0; i < CHILD_NAMES.size(); ++i) {
        const std::string name = CHILD_NAMES[i];
        zarn::ui::ClipDocument clip = emptyClip();
        if (auto it = scene.find(name); it != scene.end()) {
            try {
                // If parse throws, the assignment never happens and clip is still the empty one.
                clip = zarn::ui::ClipDocument::parse(it->dump());
            } catch (const std::exception& e) {
                std::cerr << "IntroScene: " << name << ": " << e.what() << "\n";
            }
        } else if (!scene.empty()) {
            // Skipped for an empty scene, so a missing file is reported once and not again for
            // each child.
            std::cerr << "IntroScene: no clip " << name << "\n";
        }
        auto node = std::make_shared<zarn::ui::SceneClip>(std::move(clip), sheetNow, atlasNow);
        node->name = name;
        addChild(node);
        _children[i] = node;
    }
    mouseEnabled = false;
    mouseChildren = false;
}

std::shared_ptr<zarn::ui::SceneClip> IntroScene::child(const std::string& name) const {
    for (size_t i = 0; i < CHILD_NAMES.size(); ++i)
        if (name == CHILD_NAMES[i]) return _children[i];
    return nullptr;
}

void IntroScene::cutPictures(const std::string& name) const {
    if (const auto clip = child(name); clip && _sheet) clip->cutPictures(*_sheet, *_atlas);
}

} // namespace puffet::cutscenes
