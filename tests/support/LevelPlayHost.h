#pragma once

#include "TextFile.h"
#include "platform/BitmapData.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"
#include "puffet/LevelObjectCatalogue.h"
#include "puffet/LevelObjectRegistry.h"
#include "puffet/Timekeeper.h"
#include "puffet/Tracking.h"
#include "puffet/base/KeyRoutingHost.h"
#include "puffet/base/LevelHost.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "zarn2D/TmxProfile.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Steps the clock until the condition holds, at most `limitMs`; false when it never did.
inline bool stepUntil(platform::Runtime& runtime, const std::function<bool()>& condition,
                      int64_t limitMs = 5000) {
    const int64_t end = runtime.now() + limitMs;
    while (!condition()) {
        if (runtime.now() >= end) return false;
        runtime.step();
    }
    return true;
}

// A headless stand-in for the central controller, for level-play tests and benchmarks: one level in a
// level container on the runtime's stage, keys from the runtime's keyboard routed through the real key
// controller, level-pack images read from a folder, and every hand-over the stage makes written down.
class LevelPlayHost : public puffet::LevelHost, public puffet::KeyRoutingHost {
public:
    // imageFolder holds the pack's images as "<member>.png" (or "": `images` only).
    LevelPlayHost(platform::Runtime& runtime, std::string imageFolder)
        : runtime(runtime), _timekeeper(runtime.clock), _imageFolder(std::move(imageFolder)) {
        puffet::LevelObjectCatalogue::fill(registry);
        runtime.stage->addChild(container);
        puffet::PuffetStage::core = this;
        puffet::PuffetKeyController::core = this;
        puffet::PuffetKeyController::reset();
        puffet::PuffetKeyController::currentGravity = 0;
        puffet::PuffetStage::lastKey = 83;
        puffet::Tracking::keyLog.clear();
        puffet::Tracking::keyLogCheck.clear();
        puffet::Tracking::timeLog.clear();
        puffet::Tracking::turnsThisLevel = puffet::Tracking::movesThisLevel =
            puffet::Tracking::deathsThisLevel = 0;
        _keyDown = runtime.keyboard.keyDown.add(
            {}, [](const platform::KeyEvent& e) { puffet::PuffetKeyController::_keyDown(e); });
        _keyUp = runtime.keyboard.keyUp.add(
            {}, [](const platform::KeyEvent& e) { puffet::PuffetKeyController::_keyUp(e); });
    }
    ~LevelPlayHost() override {
        if (stage) stage->end();
        runtime.keyboard.keyDown.remove(_keyDown);
        runtime.keyboard.keyUp.remove(_keyUp);
        puffet::PuffetStage::core = nullptr;
        puffet::PuffetKeyController::core = nullptr;
        puffet::PuffetKeyController::reset();
    }

    // Builds the map as the controller does for a pack level, then lets it run as the start card does.
    void play(const std::string& mapText, const std::string& name) {
        levelName = name;
        stage = std::make_shared<puffet::PuffetStage>(registry);
        problems = stage->loadTMX(zarn::TmxProfile::parse(mapText));
        container->addChild(stage->display);
        puffet::PuffetKeyController::tap(40, 500);
        puffet::PuffetKeyController::tap(83, 500);
        runtime.advance(50);
        stage->startLevel();
    }

    // A key pressed for one frame.
    void press(int keyCode) {
        runtime.injectKeyDown(keyCode);
        runtime.step();
        runtime.injectKeyUp(keyCode);
        runtime.step();
    }

    platform::Sprite& levelContainer() override { return *container; }
    int currentLevel() const override { return levelIndex; }
    std::string currentLevelName() const override { return levelName; }
    bool hasCurrentGame() const override { return true; }
    std::string returnToScreen() const override { return returnTo; }
    std::string currentSharedLevelName() const override { return "shared"; }
    std::string currentSharedLevelAuthor() const override { return "someone"; }
    puffet::Timekeeper& timekeeper() override { return _timekeeper; }
    std::shared_ptr<platform::BitmapData> levelPackImage(const std::string& member) const override {
        if (const auto found = images.find(member); found != images.end()) return found->second;
        return platform::BitmapData::loadPNG(_imageFolder + "/" + member + ".png");
    }
    bool menuIsEditorOrBrowser() const override { return false; }
    std::array<std::shared_ptr<platform::DisplayObject>, 3> eggCounters() const override { return eggs; }
    void log_recordLevel(const puffet::LevelRecord& record) override { records.push_back(record); }
    void setAchievement(const std::string& id) override { achievements.push_back(id); }
    void uploadScore(uint32_t ms) override { uploads.push_back(ms); }
    void showOverlay(const std::string& name) override {
        overlays.push_back(name);
        overlayTimes.push_back(runtime.now());
    }
    void restartLevel() override { ++restarts; }
    void playCurrentWorldMusic() override {}
    void editorLevelWon() override { ++editorWins; }
    void puffetMakerRemoveRender() override {}
    void levelEnded(puffet::PuffetStage&) override { ++ends; }

    bool menuTakesKeys() const override { return false; }
    bool hasLevelStage() const override { return stage != nullptr; }
    bool levelStagePaused() const override { return stage && stage->paused; }
    bool levelStagePlayingIn() const override { return stage && stage->isPlayingIn; }
    void showMenu(const std::string&) override {}
    void debugMode() override {}
    void showPrevLevel() override {}
    void showNextLevel() override {}
    void playCurrentWorldMusic_enemies() override {}
    void escapeKey() override {}
    void enterKey() override {}
    void loadState() override {}
    void allowDoor() override {}
    double levelCameraScale() const override { return 1; }
    void tweenLevelCameraScale(double, double) override {}

    platform::Runtime& runtime;
    puffet::LevelObjectRegistry registry;
    std::shared_ptr<platform::Sprite> container = std::make_shared<platform::Sprite>();
    std::shared_ptr<puffet::PuffetStage> stage;
    std::vector<std::string> problems;
    std::string levelName;
    int levelIndex = 0;
    std::string returnTo;
    std::map<std::string, std::shared_ptr<platform::BitmapData>> images; // before the folder's
    std::array<std::shared_ptr<platform::DisplayObject>, 3> eggs;        // the pause panel's counters

    std::vector<puffet::LevelRecord> records;
    std::vector<std::string> achievements;
    std::vector<uint32_t> uploads;
    std::vector<std::string> overlays;
    std::vector<int64_t> overlayTimes;
    int restarts = 0, editorWins = 0, ends = 0;

private:
    puffet::Timekeeper _timekeeper;
    std::string _imageFolder;
    platform::ListenerId _keyDown = 0, _keyUp = 0;
};

// A level object placed in tiles.
struct PlacedObject {
    std::string type;
    int x, y, w = 1, h = 1;
};

// A map of the objects, `tilesWide` by `tilesHigh` tiles; with `tileset`, its walls are painted with
// tile 1 of it.
inline std::string levelMapText(int tilesWide, int tilesHigh, const std::vector<PlacedObject>& objects,
                                const std::string& tileset = "") {
    const auto number = [](int n) { return std::to_string(n); };
    std::string xml = "<map width='" + number(tilesWide) + "' height='" + number(tilesHigh) +
                      "' tilewidth='32' tileheight='32'>";
    if (!tileset.empty()) {
        std::vector<int> tiles(size_t(tilesWide * tilesHigh), 0);
        for (const PlacedObject& o : objects)
            if (o.type == "puffet.blocks.Wall")
                for (int y = std::max(0, o.y); y < std::min(tilesHigh, o.y + o.h); ++y)
                    for (int x = std::max(0, o.x); x < std::min(tilesWide, o.x + o.w); ++x)
                        tiles[size_t(y * tilesWide + x)] = 1;
        xml += "<tileset firstgid='1' name='" + tileset + "'/><layer width='" + number(tilesWide) +
               "' height='" + number(tilesHigh) + "'><data encoding='csv'>";
        for (size_t k = 0; k < tiles.size(); ++k)
            xml += number(tiles[k]) + (k + 1 < tiles.size() ? "," : "");
        xml += "</data></layer>";
    }
    xml += "<objectgroup name='Object Layer 1'>";
    for (const PlacedObject& o : objects)
        xml += "<object type='" + o.type + "' x='" + number(o.x * 32) + "' y='" + number(o.y * 32) +
               "' width='" + number(o.w * 32) + "' height='" + number(o.h * 32) + "'/>";
    return xml + "</objectgroup></map>";
}
