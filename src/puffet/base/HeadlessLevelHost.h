#pragma once

#include "platform/BitmapData.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"
#include "puffet/LevelObjectRegistry.h"
#include "puffet/Timekeeper.h"
#include "puffet/base/KeyRoutingHost.h"
#include "puffet/base/LevelHost.h"
#include "puffet/base/LevelRecord.h"
#include "puffet/base/PuffetStage.h"
#include "zarn2D/TmxProfile.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace puffet {

// A stand-in for the central controller where there is no game around a level (the level checker,
// tests, benchmarks): one level in a level container on the runtime's stage, keys from the runtime's
// keyboard routed through the real key controller, level-pack images read from a folder, and every
// hand-over the stage makes written down.
class HeadlessLevelHost : public LevelHost, public KeyRoutingHost {
public:
    // imageFolder holds the pack's images as "<member>.png" ("" for `images` only); a member name that
    // could leave the folder (zarn::isPlainMemberName) finds no image.
    HeadlessLevelHost(platform::Runtime& runtime, std::string imageFolder);
    ~HeadlessLevelHost() override;
    HeadlessLevelHost(const HeadlessLevelHost&) = delete;
    HeadlessLevelHost& operator=(const HeadlessLevelHost&) = delete;

    // The stage a level is built on; an empty maker builds the ordinary PuffetStage.
    using StageMaker = std::function<std::shared_ptr<PuffetStage>(const LevelObjectRegistry&)>;

    // Builds the map as the controller does for a pack level, then lets it run as the start card does.
    void play(const zarn::TmxProfile& map, const std::string& name, const StageMaker& makeStage = {});
    void play(const std::string& mapText, const std::string& name, const StageMaker& makeStage = {});
    // A key pressed for one frame.
    void press(int keyCode);

    platform::Sprite& levelContainer() override { return *container; }
    int currentLevel() const override { return levelIndex; }
    std::string currentLevelName() const override { return levelName; }
    bool hasCurrentGame() const override { return true; }
    std::string returnToScreen() const override { return returnTo; }
    std::string currentSharedLevelName() const override { return "shared"; }
    std::string currentSharedLevelAuthor() const override { return "someone"; }
    Timekeeper& timekeeper() override { return _timekeeper; }
    std::shared_ptr<platform::BitmapData> levelPackImage(const std::string& member) const override;
    bool menuIsEditorOrBrowser() const override { return false; }
    std::array<std::shared_ptr<platform::DisplayObject>, 3> eggCounters() const override { return eggs; }
    void log_recordLevel(const LevelRecord& record) override { records.push_back(record); }
    void setAchievement(const std::string& id) override { achievements.push_back(id); }
    void uploadScore(uint32_t ms) override { uploads.push_back(ms); }
    void showOverlay(const std::string& name) override;
    void restartLevel() override { ++restarts; }
    void playCurrentWorldMusic() override {}
    void editorLevelWon() override { ++editorWins; }
    void puffetMakerRemoveRender() override {}
    void levelEnded(PuffetStage&) override { ++ends; }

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
    LevelObjectRegistry registry;
    std::shared_ptr<platform::Sprite> container = std::make_shared<platform::Sprite>();
    std::shared_ptr<PuffetStage> stage;
    std::vector<std::string> problems; // what the stage reported while building the level
    std::string levelName;
    int levelIndex = 0; // decides which character plays (even: the first)
    std::string returnTo;
    std::map<std::string, std::shared_ptr<platform::BitmapData>> images; // before the folder's
    std::array<std::shared_ptr<platform::DisplayObject>, 3> eggs;        // the pause panel's counters

    std::vector<LevelRecord> records;
    std::vector<std::string> achievements;
    std::vector<uint32_t> uploads;
    std::vector<std::string> overlays;
    std::vector<int64_t> overlayTimes;
    int restarts = 0, editorWins = 0, ends = 0;

private:
    Timekeeper _timekeeper;
    std::string _imageFolder;
    platform::ListenerId _keyDown = 0, _keyUp = 0;
};

} // namespace puffet
