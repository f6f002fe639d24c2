#pragma once

#include "media/SoundAsset.h"
#include "platform/BlurFilter.h"
#include "platform/Signal.h"
#include "platform/Sprite.h"
#include "platform/TaskGroup.h"
#include "puffet/PuffetLoader.h"
#include "puffet/Timekeeper.h"
#include "puffet/base/KeyRoutingHost.h"
#include "puffet/base/LevelHost.h"
#include "puffet/base/MenuHost.h"
#include "puffet/base/PlaybackHost.h"
#include "puffet/base/TilesetShelf.h"
#include "zarn2D/ZarnGame.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {
class Runtime;
}

namespace puffet {

class PuffetStage;
class Gamepad;

// The central controller: screens and overlays by name, the level flow (open, restart, next, previous,
// skip), the world and menu music, focus loss and gain, and the start-up settings. It is the root of
// the game's display and what every screen, the level stage and the key router ask for what they need.
//
// Construction does only what needs no overridden operation; start() is the second half of start-up,
// run once the whole object exists, so the controller's overridden forms (PuffetGame, Main) take part.
class PuffetCore : public zarn::ZarnGame,
                   public MenuHost,
                   public LevelHost,
                   public KeyRoutingHost,
                   public PlaybackHost {
public:
    // The one controller; set by the constructor, cleared by the destructor.
    static inline PuffetCore* instance = nullptr;
    // "" in normal play, "editor" or "browser" while those screens' levels are played.
    static inline std::string _returnToScreen;
    // "touch", "controller" or "keyboard".
    static inline std::string defaultInputMode = "keyboard";

    explicit PuffetCore(platform::Runtime& runtime);
    ~PuffetCore() override;

    std::string levelname;
    std::string backgroundClass; // the world background member in use
    std::shared_ptr<zarn::GameScreen> oldMenu;
    platform::BlurFilter blur;
    std::shared_ptr<Timekeeper> _timekeeper;
    PuffetLoader loader{*this}; // the level-file loader; nothing opens its dialog

    // Applies the stored player volumes to the audio layer (0.5 where none is stored).
    static void initSounds();
    static void updateDefaultInputMode();
    // The skip allowance of the current world's level `level` (SaveKeyScheme).
    static std::string canSkip(int level);

    // ---- Level flow ----
    void showLevel(const std::string& name) override;
    void initLevel(const std::string& name);
    void updateBG();
    void showLevelFromXML(const std::string& document, const std::string& name = "loadedLevel",
                          const std::string& format = "z2d");
    void goToNextLevel();
    void showNextLevel() override;
    void skipLevel();
    void showPrevLevel() override;
    void restartLevel() override;
    void playCurrentWorldMusic() override;
    void playCurrentWorldMusic_enemies() override { _playWorldMusic(true, 2); }
    void playCurrentWorldMusic_stripped() { _playWorldMusic(false, 2); }
    void muteMusic();
    void unMuteMusic();
    void muteSFX();
    void unMuteSFX();
    void escapeKey() override;
    void enterKey() override;
    void exitToDesktop() override;

    // ---- Focus and display ----
    void loseFocus();
    void gainFocus();
    void goFullScreen() override;
    void goWindowed() override;
    virtual void initListeners();

    // ---- Screens and overlays ----
    // The demo's restart: the game clock from zero, then world 1's first level of the first pack.
    void resetInstance();
    void showMenu(const std::string& name) override;
    void clearMenu_specific(const std::shared_ptr<zarn::GameScreen>& shown) override;
    void showOverlay(const std::string& name) override;
    void resetMenuMusic();
    void playMenuMusic() override;
    void addFade(const std::string& previousLevel);
    void clearLevel() override;
    void pause_toggle();
    void log_beginGame() override {}
    void log_endGame(bool, const std::string&, const std::string&, int, int) override {}
    virtual void log_recordLevel(const LevelRecord&) override {}

    // ---- Position (shared by the game base and the screens) ----
    void setCurrentGame(const zarn::LevelPack* pack) override { ZarnGame::setCurrentGame(pack); }
    const zarn::LevelPack* currentGame() const override { return ZarnGame::currentGame(); }
    void setCurrentWorld(int world) override { ZarnGame::setCurrentWorld(world); }
    int currentWorld() const override { return ZarnGame::currentWorld(); }
    void setCurrentLevel(int levelIndex) override { ZarnGame::setCurrentLevel(levelIndex); }
    int currentLevel() const override { return ZarnGame::currentLevel(); }
    std::string currentLevelName() const override { return ZarnGame::currentLevelName(); }
    // Out-of-range positions fall back to the logos instead of opening nothing.
    void loadLevel(const zarn::LevelPack* pack, int world, int levelIndex) override;
    // Starts decoding the tileset images of the level's art, and its world's picture, on workers.
    void prepareLevel(const zarn::LevelPack* pack, int world, int levelIndex) override;

    // ---- What the screens ask ----
    int musicNum() const override { return _musicNum; }
    void setReturnToScreen(const std::string& screen) override { _returnToScreen = screen; }
    void doRandomPlayback() override;
    // The attract show: the recorded run of the current pack's level `name` plays itself until a key,
    // its win or its 20 s are over, and then the title screen opens.
    void showPlayback(const std::string& name, const std::string& moves, const std::string& times) override;
    void endPlayback() override;

    // ---- What the level stage asks ----
    platform::Sprite& levelContainer() override { return *_levelContainer; }
    bool hasCurrentGame() const override { return currentGame() != nullptr; }
    std::string returnToScreen() const override { return _returnToScreen; }
    std::string currentSharedLevelName() const override;
    std::string currentSharedLevelAuthor() const override;
    Timekeeper& timekeeper() override { return *_timekeeper; }
    std::shared_ptr<platform::BitmapData> levelPackImage(const std::string& member) const override;
    bool menuIsEditorOrBrowser() const override { return false; }
    std::array<std::shared_ptr<platform::DisplayObject>, 3> eggCounters() const override;
    void setAchievement(const std::string& id) override;
    void uploadScore(uint32_t levelMilliseconds) override;
    void editorLevelWon() override;
    void puffetMakerRemoveRender() override {}
    void levelEnded(PuffetStage& stage) override;

    // ---- What the key router asks ----
    bool menuTakesKeys() const override { return menu != nullptr; }
    bool hasLevelStage() const override { return level != nullptr; }
    bool levelStagePaused() const override;
    bool levelStagePlayingIn() const override;
    void debugMode() override {}
    void loadState() override;
    void allowDoor() override;
    double levelCameraScale() const override;
    void tweenLevelCameraScale(double to, double seconds) override;

    // The level stage shown, or nullptr.
    PuffetStage* stage() const;

protected:
    platform::Runtime& _runtime;
    std::shared_ptr<platform::Sprite> _levelContainer = std::make_shared<platform::Sprite>();
    int _musicNum = 1;
    // The world tunes loaded so far, by member name.
    std::map<std::string, zarn::media::SoundAsset> _worldTracks;
    // Timers of the controller itself (the start-up fallback, the first screen).
    platform::TaskGroup _tasks;
    // The controller layer, from start-up on.
    std::unique_ptr<Gamepad> _gamepad;
    // The attract show's key-down listener, while a show runs.
    platform::ListenerId _playbackKeys = 0;
    // The tileset images the level art and the previous level's picture are painted with.
    mutable TilesetShelf _tilesets;

private:
    // The level last opened from map text (the editor's test play, a shared level), for its restart.
    struct LevelFromXML {
        std::string document, name, format;
    } _levelFromXML;

    void _playWorldMusic(bool enemies, double crossfade);
    // The world and level after the current one in the pack's order: a world's last leads to the next
    // world's first.
    std::pair<int, int> _levelAfter() const;
    enum class Build { Built, Missing, Broken };
    // Builds the stage for `name` of the current pack into `level`: Missing when the pack lacks it,
    // Broken (logged, nothing left built) when its data cannot be built. `make` builds the stage (a
    // plain PuffetStage without it).
    Build _buildStage(const std::string& name,
                      const std::function<std::shared_ptr<PuffetStage>()>& make = {});
    // After a level that could not be built: the level select, saying so.
    void _showLevelFailure();
    void _removePlaybackKeys();
    void _tapStartKeys();
    void _removeBackgroundContainer();
    std::shared_ptr<zarn::GameScreen> _buildMenu(const std::string& name);
    // Whether every world's hidden items are found: "end" then opens the secret ending.
    static bool _allHiddenItemsFound();
    std::shared_ptr<zarn::GameScreen> _buildOverlay(const std::string& name);
    void _showPointer(bool shown);
    void _listenToTouchAndTilt();
    void _listenToControllers();
};

} // namespace puffet
