/*
 * Runs the game's flow between menus, levels and overlays, and owns the one of each that is
 * showing. Level starts share a path: clear the screen, show the start overlay, decode the sprite
 * sheet, build a stage from the pack or from given text, then release the sheet and put the stage
 * on display. Menus replace levels through showMenu, which takes down the level and overlay before
 * it builds the new screen. The current pack, world and level numbers decide the music, backdrop,
 * fade picture and saved progress, so they must be set before a level is shown.
 */
#include "puffet/PuffetCore.h"

#include "media/Audio.h"
#include "media/SaveFile.h"
#include "platform/BitmapData.h"
#include "platform/ColorTransform.h"
#include "platform/Matrix.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "puffet/Achievements.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "puffet/Gamepad.h"
#include "puffet/PuffetGameController.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/SettingsKeys.h"
#include "puffet/Social.h"
#include "puffet/StageSizeManager.h"
#include "puffet/Tracking.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetPlayback.h"
#include "puffet/base/PuffetPlaybackLibrary.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/base/PuffetTextField20.h"
#include "puffet/base/ScreenSheet.h"
#include "puffet/base/TouchInput.h"
#include "puffet/cutscenes/Ending.h"
#include "puffet/cutscenes/EndingSecret.h"
#include "puffet/cutscenes/Intro.h"
#include "puffet/maker/PuffetMaker.h"
#include "puffet/maker/PuffetMakerBrowser.h"
#include "puffet/maker/PuffetMakerLocalBrowser.h"
#include "puffet/maker/SetFilename.h"
#include "puffet/menus/About.h"
#include "puffet/menus/End.h"
#include "puffet/menus/Extras.h"
#include "puffet/menus/Logos.h"
#include "puffet/menus/Options.h"
#include "puffet/menus/Start.h"
#include "puffet/menus/WorldAndLevel.h"
#include "puffet/overlays/LevelEnd.h"
#include "puffet/overlays/LevelStart.h"
#include "puffet/overlays/Pause.h"
#include "puffet/sharing/CurrentSharedLevel.h"
#include "ui/Menu.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/Z2dDocument.h"
#include "zarn2D/ZarnCore.h"
#include "zarn2D/rendering/Render.h"
#include "zarn2D/rendering/SharedRegions.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

namespace puffet {

using zarn::media::Audio;
using zarn::media::SaveFile;

namespace {

constexpr int64_t START_KEY_TAP_MS = 500;
constexpr double OVERLAY_FADE_SECONDS = 0.6, OVERLAY_FADE_DELAY = 0.2;
constexpr double FADE_SCALE = 0.6;
constexpr int FADE_REDUCTION = 2; // the previous level's picture is kept at half its pixels
constexpr double FADE_TINT = 0.7, LAST_WORLD_FADE_TINT = 0.8;
constexpr const char* LEVEL_FAILURE_TEXT = "This level could not be opened.";
constexpr double NOTICE_MARGIN = 12; // pixels between the notice and the bottom of the screen

// Gives an empty string both for a missing key and for a value stored as something other than
// text.
std::string storedText(const std::string& key) {
    const auto value = SaveFile::read(key);
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : std::string();
}

std::string packKey(const zarn::LevelPack& pack) {
    return zarn::ZarnCore::refToString(pack.className());
}

// The document holding a level's tile map: its "_tmx" art, or else the level itself unless that is a
// list of objects.
std::optional<std::string> levelMap(const zarn::LevelPack& pack, const std::string& name) {
    if (auto art = pack.document(name + "_tmx")) return art;
    // A "z2d" in the name marks a level that is a list of objects. _buildStage makes the same
    // test, and the two have to agree, or prepareLevel would ready the wrong document.
    if (name.find("z2d") != std::string::npos) return std::nullopt;
    return pack.document(name);
}

} // namespace

PuffetCore::PuffetCore(platform::Runtime& runtime)
    : zarn::ZarnGame(Assets::levelObjects.engineTable()), _runtime(runtime) {
    // Menus, stages and the key controller reach the core through these static pointers. A newer
    // core takes them over, which is why the destructor compares before it clears.
    instance = this;
    PuffetMenu::core = this;
    PuffetStage::core = this;
    PuffetKeyController::core = this;
    // The store has to be named before the lines below, which clear, fill and read it. Clearing
    // comes before the unlocking so that it does not wipe what the unlocking writes.
    SaveFile::init(SaveKeyScheme::STORE_NAME);
    if (Config::clearSaveOnStart) SaveKeyScheme::clearSave();
    if (Config::unlockAll) SaveKeyScheme::initSaveFileToState(100);
    if (Config::unlockToNum) SaveKeyScheme::initSaveFileToState(Config::unlockToNumVal);
    Assets::init(32);
    Audio::activate();
    initSounds();
    // Missing or unknown values leave Config's build defaults.
    SettingsKeys::applyTurnSpeed(storedText(SettingsKeys::TURN_SPEED));
    SettingsKeys::applyScreenShake(storedText(SettingsKeys::SCREEN_SHAKE));
    _musicNum = 1 + platform::Random::cosmetic().nextInt(3);
    Tracking::game = this;
}

// Tasks are cancelled first, so that none is left to act on screens that are being taken down. The
// leaving menu is cleared as well as the current one, because it may still be playing out.
PuffetCore::~PuffetCore() {
    _tasks.cancelAll();
    if (menu) clearMenu();
    clearMenu_specific(oldMenu);
    if (overlay) clearOverlay();
    if (level) clearLevel();
    // Each pointer is cleared only while it still names this object, so destroying an old core
    // does not unhook one created after it.
    if (instance == this) instance = nullptr;
    if (PuffetMenu::core == this) PuffetMenu::core = nullptr;
    if (PuffetStage::core == this) PuffetStage::core = nullptr;
    if (PuffetKeyController::core == this) PuffetKeyController::core = nullptr;
    if (Tracking::game == this) Tracking::game = nullptr;
    if (_gamepad) PuffetGameController::forgetHeld();
}

void PuffetCore::initSounds() {
    SettingsKeys::initSounds();
}

// Tilt support is asked first, so a device that has both tilt and a controller starts with
// "touch". The keyboard is what remains when neither is there.
void PuffetCore::updateDefaultInputMode() {
    defaultInputMode = Config::accelerometerIsSupported      ? "touch"
                       : PuffetGameController::hasController ? "controller"
                                                             : "keyboard";
}

// Answers CANNOT_SKIP when there is no core, no pack or no such world. Otherwise the saved
// progress decides, given the number of levels in the world.
std::string PuffetCore::canSkip(int levelIndex) {
    if (!instance || !instance->currentGame()) return SaveKeyScheme::CANNOT_SKIP;
    const zarn::WorldRecord* world = instance->_world(instance->currentWorld());
    if (!world) return SaveKeyScheme::CANNOT_SKIP;
    return SaveKeyScheme::canSkip(packKey(*instance->currentGame()), instance->currentWorld(),
                                  int(world->levels.size()), levelIndex);
}

// The cast is unchecked: it relies on each stage put in level being a PuffetStage or derived from
// it, as those of _buildStage and showLevelFromXML are. With no level it gives null.
PuffetStage* PuffetCore::stage() const {
    return static_cast<PuffetStage*>(level.get());
}

// ---- Level flow ----------------------------------------------------------------------------------

void PuffetCore::loadLevel(const zarn::LevelPack* pack, int world, int levelIndex) {
    // Binding to a const reference keeps the conditional's temporary alive to the end of the
    // function, so the empty list for a null pack can be used like a real one.
    const auto& worlds = pack ? pack->worlds() : std::vector<zarn::WorldRecord>{};
    const bool inRange = world >= 0 && size_t(world) < worlds.size() && levelIndex >= 0 &&
                         size_t(levelIndex) < worlds[size_t(world)].levels.size();
    if (!inRange) {
        showMenu("logos");
        return;
    }
    setReturnToScreen(""); // normal play: the panels lead on through the pack
    ZarnGame::loadLevel(pack, world, levelIndex);
}

// Builds the named level of the current pack into level. Missing comes back before the display or
// level is touched; Broken means that loading threw and the half-built stage has been cleared
// again. The caller must have decoded the sprite sheet and must release it, whatever the result.
PuffetCore::Build PuffetCore::_buildStage(const std::string& name,
                                          const std::function<std::shared_ptr<PuffetStage>()>& make) {
    const zarn::LevelPack* pack = currentGame();
    if (!pack) return Build::Missing;
    const auto art = pack->document(name + "_tmx");
    const auto objects = pack->document(name);
    if (!objects) return Build::Missing;
    _levelContainer->visible = false;
    addChildAt(_levelContainer, 0);
    try {
        auto built = make ? make() : std::make_shared<PuffetStage>(Assets::levelObjects);
        // Set before the data is loaded, so that when loading throws, the handler below finds the
        // stage in level and can take it down with clearLevel.
        level = built;
        // Three forms of level are told apart. With a "_tmx" document the map is drawn as one
        // picture and the objects come from the level's own document; a "z2d" name without art
        // gives objects alone; anything else is a tile map that holds both.
        if (art) {
            const zarn::TmxProfile map = zarn::TmxProfile::parse(*art);
            _tilesets.prepare(*pack, map); // the sets the shelf lacks, side by side
            if (auto picture = zarn::rendering::Render::fullTmxBmp(map, _tilesets.lookup(*pack))) {
                built->bg = picture;
                // Index 0 puts the map picture at the back, beneath the objects that loadZ2D adds
                // to the stage.
                built->display->addChildAt(picture, 0);
            }
            built->loadZ2D(zarn::Z2dDocument::parse(*objects));
        } else if (name.find("z2d") != std::string::npos) {
            built->loadZ2D(zarn::Z2dDocument::parse(*objects));
        } else {
            const zarn::TmxProfile map = zarn::TmxProfile::parse(*objects);
            _tilesets.prepare(*pack, map);
            built->loadTMX(map);
        }
    } catch (const std::exception& error) {
        std::cerr << "Level " << name << " cannot be built: " << error.what() << "\n";
        if (level) clearLevel();
        return Build::Broken;
    }
    if (stats) addChild(stats);
    return Build::Built;
}

// Gets a level's background image and tile sets ready ahead of time, without changing what is
// shown. Out-of-range numbers are simply ignored, as showOverlay passes on whatever _levelAfter
// gives: after the last level of the last of 5 worlds that is world 5, level 0, which ends at the
// first check.
void PuffetCore::prepareLevel(const zarn::LevelPack* pack, int world, int levelIndex) {
    if (!pack || world < 0 || size_t(world) >= pack->worlds().size()) return;
    const zarn::WorldRecord& record = pack->worlds()[size_t(world)];
    const auto& levels = record.levels;
    if (levelIndex < 0 || size_t(levelIndex) >= levels.size()) return;
    // The image is needed just when it differs from the one on display, which is also when
    // initLevel would call updateBG.
    if (!Assets::background || record.background != backgroundClass) pack->prepareImage(record.background);
    const auto map = levelMap(*pack, levels[size_t(levelIndex)]);
    if (!map) return;
    try {
        _tilesets.prepare(*pack, zarn::TmxProfile::parse(*map));
    } catch (const zarn::LevelDataError&) {
        // The build says what is wrong with the map when it comes to it.
    }
}

// Ends a failed build: gives back the sheet decoded for it and returns to the level menu, whose
// showMenu call also removes the start overlay. The notice is added afterwards because it hangs on
// the newly built menu and goes away with it.
void PuffetCore::_showLevelFailure() {
    Assets::releaseSpriteSheet();
    showMenu("level");
    auto notice = std::make_shared<PuffetTextField20>();
    notice->setWidth(PuffetMenu::stageWidth()); // the format centres the line
    notice->text = LEVEL_FAILURE_TEXT;
    // Measured after the text is set, since the height depends on it. On a stage 480 high a notice
    // 20 high is placed at 480 - 20 - 12 = 448.
    notice->y = std::round(PuffetMenu::stageHeight() - notice->height() - NOTICE_MARGIN);
    menu->addChild(notice);
}

// Shared by the three ways a level starts: from the pack, from text and as a playback. Each calls
// it once its stage is built.
void PuffetCore::_tapStartKeys() {
    PuffetKeyController::tap(Config::gameKey_DOWN, START_KEY_TAP_MS);
    PuffetKeyController::tap(Config::gameKey_S, START_KEY_TAP_MS);
}

// Opens a level of the current pack for play. The sheet decoded here is released once on each way
// out: by initLevel on success, by _showLevelFailure for a broken level, and directly for a
// missing one.
void PuffetCore::showLevel(const std::string& name) {
    Config::isPlayback = false;
    // Has to exist before clearScreen takes the old level down. It lasts until the function
    // returns, so the new level is built within its scope.
    const zarn::rendering::SharedRegions::Kept lastLevelsFrames;
    clearScreen();
    showOverlay("start");
    Assets::decodeSpriteSheet();
    if (const Build result = _buildStage(name); result != Build::Built) {
        if (result == Build::Broken) return _showLevelFailure();
        Assets::releaseSpriteSheet();
        showMenu("logos");
        return;
    }
    _tapStartKeys();
    initLevel(name);
    _showPointer(false);
    // Picks the tune for the next visit to the menus, so returning from a level may bring a
    // different one.
    resetMenuMusic();
}

// Puts a stage that _buildStage has made on display and brings everything that depends on the
// level up to date: saved progress, tracking, fade picture and backdrop. Both showLevel and
// showPlayback end here; levels from text do not, so they leave no mark in the saved progress.
void PuffetCore::initLevel(const std::string& name) {
    levelname = name;
    const zarn::LevelPack* pack = currentGame();
    const std::string key = pack ? packKey(*pack) : std::string();
    // An attract show is nobody's start of the level.
    if (pack && !Config::isPlayback) SaveKeyScheme::markLevelStarted(key, currentWorld(), currentLevel());
    // World and level are written as counted from 0, so the fourth level of the first world reads
    // key.0.3 - name.
    Tracking::display(key + "." + std::to_string(currentWorld()) + "." + std::to_string(currentLevel()) +
                      " - " + name);
    // The fade picture shows the level before this one, so the first level of a world has none.
    // The bound is on the index that is read: in a world of 10 levels, current level 10 would
    // still read index 9.
    if (currentLevel() > 0)
        if (const zarn::WorldRecord* world = _world(currentWorld());
            world && size_t(currentLevel()) <= world->levels.size())
            addFade(world->levels[size_t(currentLevel() - 1)]);
    Assets::releaseSpriteSheet();
    if (zarn::ZarnStage::bg_src) {
        zarn::ZarnStage::bg_src->dispose();
        zarn::ZarnStage::bg_src.reset();
    }
    if (PuffetStage* shown = stage()) {
        shown->followCenter();
        _levelContainer->addChild(shown->display);
    }
    const zarn::WorldRecord* world = _world(currentWorld());
    // The backdrop must be the right world's before drawBGAhead below, which may draw from it.
    // Within one world the picture is kept from level to level.
    if (!Assets::background || (world && world->background != backgroundClass)) updateBG();
    if (PuffetStage* shown = stage()) shown->drawBGAhead();
    _runtime.returnFreedMemorySoon(); // the previous level's pictures and the build's own
}

// Replaces the shared background picture with that of the current world. The old pixels are
// disposed of explicitly, so drawing ahead has to be finished first.
void PuffetCore::updateBG() {
    if (auto& old = Assets::background) {
        _runtime.finishDrawingAhead(); // the level's backdrop may be drawn ahead from it still
        if (old->bitmapData) old->bitmapData->dispose();
        old->bitmapData.reset();
        if (old->parent) old->parent->removeChild(*old);
        old.reset();
    }
    const zarn::WorldRecord* world = _world(currentWorld());
    // Without such a world the background stays empty, and that alone makes the next initLevel
    // call here again, whatever backgroundClass still says.
    if (!world) return;
    auto picture = std::make_shared<platform::Bitmap>(currentGame()->image(world->background));
    picture->alpha = 0;
    Assets::background = picture;
    backgroundClass = world->background;
}

// Plays a level given as text, as the editor and the browser do. It follows showLevel but skips
// initLevel: the level has no place in the pack, so there is no progress to mark and no previous
// level to fade from.
void PuffetCore::showLevelFromXML(const std::string& document, const std::string& name,
                                  const std::string& format) {
    // Remembered so that restartLevel can build the same level again, as it cannot be looked up in
    // the pack.
    _levelFromXML = {document, name, format};
    const zarn::rendering::SharedRegions::Kept lastLevelsFrames;
    clearScreen();
    showOverlay("start");
    Assets::decodeSpriteSheet();
    addChildAt(_levelContainer, 0);
    auto built = std::make_shared<PuffetStage>(Assets::levelObjects);
    level = built;
    try {
        if (format == "tmx")
            built->loadTMX(zarn::TmxProfile::parse(document));
        else if (format == "z2d")
            built->loadZ2D(zarn::Z2dDocument::parse(document));
    } catch (const std::exception& error) {
        // level already holds the stage, so it is cleared before the failure notice brings up the
        // menu.
        std::cerr << "Level " << name << " cannot be built: " << error.what() << "\n";
        clearLevel();
        return _showLevelFailure();
    }
    if (stats) addChild(stats);
    _tapStartKeys();
    levelname = name;
    Assets::releaseSpriteSheet();
    if (zarn::ZarnStage::bg_src) {
        zarn::ZarnStage::bg_src->dispose();
        zarn::ZarnStage::bg_src.reset();
    }
    built->followCenter();
    _levelContainer->addChild(built->display);
    _runtime.returnFreedMemorySoon();
}

void PuffetCore::goToNextLevel() {
    clearScreen();
    const zarn::LevelPack* pack = currentGame();
    if (!pack) {
        showMenu("start");
        return;
    }
    if (!_world(currentWorld())) return;
    // Both numbers are worked out before either is set, because _levelAfter reads the current
    // world and level.
    const auto [nextWorld, nextLevel] = _levelAfter();
    setCurrentWorld(nextWorld);
    setCurrentLevel(nextLevel);
    const std::string name = currentLevelName();
    // Three things count as the end of the pack: a world past the last, a level without a name,
    // and a name without a document. With 5 worlds, leaving the last level of world 4 gives world
    // 5, and 5 >= 5 leads to the end screen.
    if (currentWorld() >= int(pack->worlds().size()) || name.empty() || !pack->document(name)) {
        clearScreen();
        showMenu("end");
        return;
    }
    showLevel(name);
}

// Gives the place that follows the current one without moving there. In a world of 10 levels,
// level 8 leads to level 9, while level 9 gives 10 >= 10 and so level 0 of the next world. That
// world may not exist; callers have to check.
std::pair<int, int> PuffetCore::_levelAfter() const {
    const zarn::WorldRecord* world = _world(currentWorld());
    if (world && currentLevel() + 1 >= int(world->levels.size())) return {currentWorld() + 1, 0};
    return {currentWorld(), currentLevel() + 1};
}

// Completion is recorded before the move, since goToNextLevel changes the numbers that say which
// level was won.
void PuffetCore::showNextLevel() {
    if (const zarn::LevelPack* pack = currentGame()) {
        SaveKeyScheme::markLevelComplete(packKey(*pack), currentWorld(), currentLevel());
        // A world's last level may be the last one played: its achievement is earned now, not at the
        // next end panel.
        Achievements::refresh();
    }
    goToNextLevel();
}

// Moves on exactly as a win does, but without marking the level complete.
void PuffetCore::skipLevel() {
    goToNextLevel();
}

void PuffetCore::showPrevLevel() {
    if (!currentGame()) {
        clearScreen();
        showMenu("start");
        return;
    }
    if (!_world(currentWorld())) return;
    // Stepping back from level 0 gives -1, which lowers the world too; the level then becomes the
    // last of that world. From world 2, level 0 with 10 levels in world 1, this leads to world 1,
    // level 9. From the very first level the world becomes -1, and the start menu sets both
    // numbers back to 0.
    setCurrentLevel(currentLevel() - 1);
    if (currentLevel() < 0) setCurrentWorld(currentWorld() - 1);
    if (currentWorld() >= 0) {
        if (currentLevel() < 0) setCurrentLevel(int(_world(currentWorld())->levels.size()) - 1);
        showLevel(currentLevelName());
    } else {
        clearScreen();
        showMenu("start");
    }
}

void PuffetCore::restartLevel() {
    clearLevel();
    clearScreen();
    // The editor's and the browser's levels are map text, not levels of the pack.
    if (!_returnToScreen.empty() && !_levelFromXML.document.empty()) {
        // A copy is needed: showLevelFromXML takes references and assigns to _levelFromXML, so
        // passing its own members would have it overwrite its arguments.
        const LevelFromXML again = _levelFromXML;
        showLevelFromXML(again.document, again.name, again.format);
        return;
    }
    showLevel(currentLevelName());
}

void PuffetCore::playCurrentWorldMusic() {
    const PuffetStage* shown = stage();
    _playWorldMusic(shown && shown->enemiesInLevel > 0, 2);
}

// Chooses a track by the character of the level and by whether enemies are in it. Even level
// numbers take the puffet variants and odd ones the vaviz variants, so level 3 with enemies asks
// for music_vaviz_enemies. A world without that variant falls back on its general music.
void PuffetCore::_playWorldMusic(bool enemies, double crossfade) {
    Audio::crossfadeDefault = crossfade;
    const zarn::WorldRecord* world = _world(currentWorld());
    if (!world) return;
    const bool puffet = currentLevel() % 2 == 0;
    const std::string& variant = puffet
                                     ? (enemies ? world->music_puffet_enemies : world->music_puffet_stripped)
                                     : (enemies ? world->music_vaviz_enemies : world->music_vaviz_stripped);
    const std::string& member = variant.empty() ? world->music : variant;
    // Tracks are loaded on first use and kept by member name, so later levels play the same sound
    // again. If the pack has no file, the entry stays without a sound, the music is left as it is,
    // and the next call looks again.
    auto& track = _worldTracks[member];
    if (!track.sound) {
        const auto file = currentGame()->musicFile(member);
        if (!file) return;
        track = {member, platform::Sound::loadFile(*file)};
    }
    Audio::playMusic(track);
}

void PuffetCore::muteMusic() {
    Audio::setMusicVolume(0);
}

void PuffetCore::unMuteMusic() {
    Audio::setMusicVolume(1);
}

void PuffetCore::muteSFX() {
    Audio::setsoundFxVolume(0);
}

void PuffetCore::unMuteSFX() {
    Audio::setsoundFxVolume(1);
}

// In a level it opens or closes the pause screen; in the menus it goes back one step. The level
// part needs the pause overlay to be up, so the key does not pause during the start or end panel,
// nor while the overlay has captured the cursor.
void PuffetCore::escapeKey() {
    if (level) {
        if (auto* pause = dynamic_cast<overlays::Pause*>(overlay.get());
            pause && !pause->dpadCursorIsCaptured) {
            if (level->paused)
                pause->hidePauseScreen();
            else
                pause->showPauseScreen();
        }
    }
    if (dynamic_cast<menus::WorldAndLevel*>(menu.get()) || dynamic_cast<menus::Options*>(menu.get()) ||
        dynamic_cast<menus::About*>(menu.get()) || dynamic_cast<maker::PuffetMakerBrowser*>(menu.get()))
        showMenu("start");
    // The extras have a way back too: to the settings they were opened from, as their back button.
    else if (dynamic_cast<menus::Extras*>(menu.get())) {
        // Set before showMenu, because that call already starts the movement of both the leaving
        // and the arriving screen.
        PuffetMenu::animDir = SlideDirection::LEFT;
        showMenu("settings");
    }
}

// The same toggle as escapeKey has in a level, but without effect in the menus.
void PuffetCore::enterKey() {
    if (!level) return;
    if (auto* pause = dynamic_cast<overlays::Pause*>(overlay.get()); pause && !pause->dpadCursorIsCaptured) {
        if (level->paused)
            pause->hidePauseScreen();
        else
            pause->showPauseScreen();
    }
}

void PuffetCore::exitToDesktop() {
    _runtime.quit();
}

// ---- Focus and display ---------------------------------------------------------------------------

void PuffetCore::loseFocus() {
    TouchInput::_resetTouches(); // the releases of fingers down now will not come
    if (PuffetStage* shown = stage()) shown->pause(PuffetStage::PauseReason::Focus);
    if (auto* pause = dynamic_cast<overlays::Pause*>(overlay.get())) pause->showPauseScreen();
    muteMusic();
    muteSFX();
}

// Brings back the sound but not the play: the level is paused again for the same reason as in
// loseFocus, and the pause screen stays up until something resumes it.
void PuffetCore::gainFocus() {
    if (PuffetStage* shown = stage()) shown->pause(PuffetStage::PauseReason::Focus);
    if (auto* pause = dynamic_cast<overlays::Pause*>(overlay.get())) pause->showPauseScreen();
    unMuteMusic();
    unMuteSFX();
}

void PuffetCore::goFullScreen() {
    Tracking::display(std::to_string(_runtime.fullScreenWidth()) + "," +
                      std::to_string(_runtime.fullScreenHeight()));
    if (!Config::isImageSaver) _runtime.setFullScreen(true);
}

void PuffetCore::goWindowed() {
    _runtime.setFullScreen(false);
}

// Hooks the device's input to the static handlers. It must run once the core is held by a
// shared_ptr, since each listener is tied to weak_from_this, which is empty inside the
// constructor.
void PuffetCore::initListeners() {
    // The debug output is placed by the display size before the splash screen hands the size over.
    StageSizeManager::init(_runtime);
    if (Config::startFullScreen)
        goFullScreen();
    else
        goWindowed();
    _runtime.keyboard.keyDown.add(
        weak_from_this(), [](const platform::KeyEvent& event) { PuffetKeyController::_keyDown(event); },
        &_tasks);
    _runtime.keyboard.keyUp.add(
        weak_from_this(), [](const platform::KeyEvent& event) { PuffetKeyController::_keyUp(event); },
        &_tasks);
    _listenToTouchAndTilt();
    _listenToControllers();
    // Comes after the controllers are hooked, because the choice reads whether one is present.
    updateDefaultInputMode();
}

void PuffetCore::_listenToTouchAndTilt() {
    auto& touch = _runtime.touchScreen;
    touch.pressed.add(
        weak_from_this(), [](int64_t finger) { TouchInput::_touchBegin(finger); }, &_tasks);
    touch.released.add(
        weak_from_this(), [](int64_t finger) { TouchInput::_touchEnd(finger); }, &_tasks);
    touch.swiped.add(
        weak_from_this(), [](const platform::SwipeGesture& swipe) { TouchInput::_swipe(swipe); }, &_tasks);
    // Touch is hooked on each device, but the accelerometer is neither started nor listened to
    // without support for it.
    if (!Config::accelerometerIsSupported) return;
    _runtime.accelerometer.start();
    _runtime.accelerometer.reading.add(
        weak_from_this(),
        [](const platform::AccelerometerReading& reading) { TouchInput::getAccelerometer(reading); },
        &_tasks);
}

void PuffetCore::_listenToControllers() {
    _gamepad = Gamepad::init(_runtime);
    _gamepad->addEventListener(GamepadEvent::DEVICE_ADDED, &PuffetGameController::add);
    _gamepad->addEventListener(GamepadEvent::CHANGE, &PuffetGameController::onChange);
}

// ---- Screens and overlays ------------------------------------------------------------------------

std::array<std::shared_ptr<platform::DisplayObject>, 3> PuffetCore::eggCounters() const {
    auto* pause = dynamic_cast<overlays::Pause*>(overlay.get());
    if (!pause) return {};
    return {pause->hasEgg1, pause->hasEgg2, pause->hasEgg3};
}

std::string PuffetCore::currentSharedLevelName() const {
    return sharing::CurrentSharedLevel::currentLevelName;
}

std::string PuffetCore::currentSharedLevelAuthor() const {
    return sharing::CurrentSharedLevel::currentLevelAuthor;
}

void PuffetCore::editorLevelWon() {
    maker::EditorState::levelHasBeenCompleted = true;
}

bool PuffetCore::_allHiddenItemsFound() {
    return std::all_of(
        Achievements::HIDDEN_ITEMS_WORLDS.begin(), Achievements::HIDDEN_ITEMS_WORLDS.end(),
        [](const Achievements::Achievement& found) { return Achievements::getAchievement(found.id); });
}

// Starts the demo over from the first level of the first pack. Without packs loadLevel receives
// null and shows the logos instead.
void PuffetCore::resetInstance() {
    // The demo's clock runs from here, so its end screen shows the time of this run.
    if (_timekeeper) {
        _timekeeper->resetGameTimer();
        _timekeeper->startGameTimer();
    }
    log_beginGame();
    loadLevel(Config::games.empty() ? nullptr : Config::games.front(), 0, 0);
}

// Maps a screen name to a new screen; an unknown name gives the start menu. "world" and "level"
// open the same screen, but "world" first goes back to world 0, level 0, while "level" keeps the
// current place.
std::shared_ptr<zarn::GameScreen> PuffetCore::_buildMenu(const std::string& name) {
    if (name == "logos") {
        StageSizeManager::init(_runtime);
        return std::make_shared<menus::Logos>();
    }
    if (name == "start") {
        setCurrentWorld(0);
        setCurrentLevel(0);
        return std::make_shared<menus::Start>();
    }
    if (name == "world") {
        setCurrentWorld(0);
        setCurrentLevel(0);
        return std::make_shared<menus::WorldAndLevel>();
    }
    if (name == "level") return std::make_shared<menus::WorldAndLevel>();
    if (name == "settings") return std::make_shared<menus::Options>();
    if (name == "credits") return std::make_shared<menus::About>();
    if (name == "extras") return std::make_shared<menus::Extras>();
    // The order of these tests settles what "end" means. A demo gets its end screen; otherwise the
    // ordinary ending plays while a hidden item is missing, and the secret one once they are all
    // found. "ending" and "endingsecret" ask for a cutscene directly.
    if (name == "end" && Config::demoMode) return std::make_shared<menus::End>();
    if (name == "intro") return std::make_shared<cutscenes::Intro>();
    if (name == "ending" || (name == "end" && !_allHiddenItemsFound()))
        return std::make_shared<cutscenes::Ending>();
    if (name == "endingsecret" || name == "end") return std::make_shared<cutscenes::EndingSecret>();
    if (name == "editor" || name == "edit") return std::make_shared<maker::PuffetMaker>();
    if (name == "browser") return std::make_shared<maker::PuffetMakerBrowser>();
    return std::make_shared<menus::Start>();
}

// Replaces whatever is showing with the named menu. The menu before it moves to oldMenu and plays
// out while the new one plays in, so two can be on screen for a moment; one still leaving from an
// earlier call is removed first.
void PuffetCore::showMenu(const std::string& name) {
    // Stops the title screen's attract timer, which would otherwise still fire after the player
    // has gone to another screen.
    if (auto* title = dynamic_cast<menus::Start*>(menu.get()))
        _runtime.timers.clear(title->startAttractModeInt);
    if (Config::demoMode && (name == "world" || name == "level")) {
        resetInstance();
        return;
    }
    if (name == "end" && _timekeeper) _timekeeper->stopGameTimer();
    if (name == "start") setReturnToScreen("");
    clearMenu_specific(oldMenu);
    if (level) clearLevel();
    if (overlay) clearOverlay();
    _removeBackgroundContainer();
    // The sheet is lent for as long as the new screen is being built and is taken back below.
    // showOverlay brackets its building in the same way.
    lendSheetToScreens();
    if (menu) {
        oldMenu = std::move(menu);
        // The callback may run after the core is gone, so it holds a weak pointer; a shared one
        // would keep the core alive until the movement ends.
        std::weak_ptr<PuffetCore> weak = std::static_pointer_cast<PuffetCore>(shared_from_this());
        if (auto* leaving = dynamic_cast<zarn::ui::Menu*>(oldMenu.get()))
            leaving->playOut([weak] {
                if (auto core = weak.lock()) core->clearMenu_specific(core->oldMenu);
            });
    }
    menu = _buildMenu(name);
    // Index 0 puts the new menu at the back, so the leaving one plays out in front of it.
    addChildAt(menu, 0);
    returnSheetFromScreens();
    playMenuMusic();
    if (auto* screen = dynamic_cast<PuffetMenu*>(menu.get())) screen->playIn();
    _showPointer(true);
    _runtime.returnFreedMemorySoon();
}

void PuffetCore::clearMenu_specific(const std::shared_ptr<zarn::GameScreen>& shown) {
    const auto held = shown; // `shown` may be oldMenu itself
    oldMenu.reset();
    ZarnGame::clearMenu_specific(held);
}

// Maps a name to a new overlay. An unknown name gives null, and showOverlay then leaves the screen
// without one. "end" is the panel after a level here, not the end screen of _buildMenu.
std::shared_ptr<zarn::GameScreen> PuffetCore::_buildOverlay(const std::string& name) {
    if (name == "start") return std::make_shared<overlays::LevelStart>();
    if (name == "pause") return std::make_shared<overlays::Pause>();
    if (name == "end") return std::make_shared<overlays::LevelEnd>();
    if (name == "load") return std::make_shared<maker::PuffetMakerLocalBrowser>();
    if (name == "save") return std::make_shared<maker::SetFilename>();
    return nullptr;
}

// Replaces the current overlay with the named one and fades it in. For "end" it also pauses the
// level, changes the music, refreshes the achievements and readies the next level.
void PuffetCore::showOverlay(const std::string& name) {
    if (overlay) clearOverlay();
    if (name == "end") {
        ++Social::levelsCompleted; // the panel asks for the rate request by the new count
        if (level) level->pause();
    }
    lendSheetToScreens();
    overlay = _buildOverlay(name);
    if (overlay) addChild(overlay);
    returnSheetFromScreens();
    if (name == "end") {
        playCurrentWorldMusic_stripped();
        Achievements::refresh();
        // The panel's seconds ready the level its "next" leads to; other plays lead back to a screen.
        if (returnToScreen().empty()) {
            const auto [nextWorld, nextLevel] = _levelAfter();
            prepareLevel(currentGame(), nextWorld, nextLevel);
        }
    }
    if (overlay) {
        overlay->alpha = 0;
        // The overlay starts invisible, waits 0.2 seconds and is fully shown 0.6 seconds later,
        // about 0.8 seconds after the call.
        _runtime.tweens.to(overlay, OVERLAY_FADE_SECONDS,
                           {platform::TweenProperty::number("alpha", overlay->alpha, 1)},
                           {.delay = OVERLAY_FADE_DELAY});
    }
    // The start panel also turns the pointer on, so showLevel hides it again once the level is
    // built.
    _showPointer(name != "pause");
}

void PuffetCore::resetMenuMusic() {
    _musicNum = 1 + platform::Random::cosmetic().nextInt(3);
}

void PuffetCore::playMenuMusic() {
    const Assets::SoundAsset* tunes[] = {&Assets::title_mini1, &Assets::title_mini2, &Assets::title_mini3};
    // The tunes are numbered from 1, so 1 to 3 become indices 0 to 2; the clamp keeps any other
    // number inside the array.
    Audio::playMusic(*tunes[std::clamp(_musicNum, 1, 3) - 1]);
}

// Makes the tinted and blurred picture of the previous level that is kept in Assets::bgFade. It
// leaves without a new picture when there is no pack, no tile map or a map that cannot be read.
void PuffetCore::addFade(const std::string& previousLevel) {
    // Eight pixels of the level's art, at the picture's reduced size.
    blur = {8.0 / FADE_REDUCTION, 8.0 / FADE_REDUCTION, 2};
    if (auto& fade = Assets::bgFade; fade && fade->bitmapData) {
        fade->bitmapData->dispose();
        if (fade->parent) {
            fade->parent->removeChild(*fade);
            fade.reset();
        }
    }
    const zarn::LevelPack* pack = currentGame();
    if (!pack) return;
    const auto map = levelMap(*pack, previousLevel);
    if (!map) return;
    // It is only ever shown small and blurred: at a fraction of its pixels the blur costs that much less
    // and the picture looks the same.
    static_assert(FADE_REDUCTION == 2, "the map is drawn at half size");
    std::shared_ptr<platform::Bitmap> picture;
    try {
        picture = zarn::rendering::Render::halfTmxBmp(zarn::TmxProfile::parse(*map), _tilesets.lookup(*pack),
                                                      Assets::bgFade);
    } catch (const zarn::LevelDataError&) {
        return; // a level that could not be built leaves no picture to fade from
    }
    if (!picture || !picture->bitmapData) return;
    Assets::bgFade = picture;
    // Makes up for the halved pixels: 0.6 * 2 = 1.2, so a map 800 pixels wide is drawn 400 wide
    // and shown at 480, which is 0.6 of its full size.
    picture->scaleX = picture->scaleY = FADE_SCALE * FADE_REDUCTION;
    // Moves the middle of the picture to the origin. The offset is cut to whole pixels, so a width
    // of 481 gives -240.
    picture->x = -std::trunc(picture->width() / 2);
    picture->y = -std::trunc(picture->height() / 2);
    picture->alpha = 0;
    const zarn::WorldRecord* world = _world(currentWorld());
    // A colour of 0 stands for no tint at all. The value 1 takes the stronger amount of 0.8, and
    // any other colour 0.7.
    if (world && world->bgColor != 0) {
        const double amount = world->bgColor == 1 ? LAST_WORLD_FADE_TINT : FADE_TINT;
        platform::BitmapData& pixels = *picture->bitmapData;
        pixels.colorTransform({0, 0, double(pixels.width()), double(pixels.height())},
                              platform::ColorTransform::tint(world->bgColor, amount));
    }
    // Written into the pixels once, after the tint, so showing the picture costs no filtering
    // later.
    picture->bitmapData->applyFilter(blur);
}

// Takes down the level along with its playback listener and fade picture. It may be called with no
// level: each part checks for itself whether there is something to remove.
void PuffetCore::clearLevel() {
    _removePlaybackKeys();
    if (level) {
        // Moved out before end() runs, so code reached from there already finds no current level,
        // while the local pointer keeps the stage alive until its display has been removed.
        const auto shown = std::move(level);
        shown->end();
        if (auto* puffetStage = dynamic_cast<PuffetStage*>(shown.get())) puffetStage->removeAllChildren();
        if (shown->display->parent) shown->display->parent->removeChild(*shown->display);
    }
    if (auto& fade = Assets::bgFade; fade && fade->bitmapData) {
        fade->bitmapData->dispose();
        if (fade->parent) fade->parent->removeChild(*fade);
        fade.reset();
    }
}

// Forgets a stage that has ended, unless another has already taken its place. The caller must hold
// its own reference to the stage, because the reset may drop the last one held here and the
// display is still used afterwards.
void PuffetCore::levelEnded(PuffetStage& ended) {
    if (level.get() == &ended) level.reset();
    if (ended.display->parent) ended.display->parent->removeChild(*ended.display);
}

void PuffetCore::_removeBackgroundContainer() {
    const auto& holder = Assets::background_container;
    // The container can hang on another parent, and then it is left where it is.
    if (holder && holder->parent == this) removeChild(*holder);
}

void PuffetCore::pause_toggle() {
    if (!level) return;
    if (level->paused)
        level->resume();
    else
        level->pause();
}

void PuffetCore::doRandomPlayback() {
    PuffetPlaybackLibrary::doRandomPlayback(*this);
}

// Shows a recorded run of a level, driven by the given moves and times, until a key is pressed. It
// follows showLevel, but builds a PuffetPlayback and returns to the start menu when the build
// fails.
void PuffetCore::showPlayback(const std::string& name, const std::string& moves, const std::string& times) {
    // Set before the level is built and started, since initLevel reads it to leave the saved
    // progress alone.
    Config::isPlayback = true;
    const zarn::rendering::SharedRegions::Kept lastLevelsFrames;
    clearScreen();
    showOverlay("start");
    if (!currentGame() && !Config::games.empty()) {
        setCurrentGame(Config::games.front());
        setCurrentWorld(0);
        setCurrentLevel(0);
    }
    // The run replays only as recorded: with the level's own character and gameplay stream, which
    // follow its place in the pack.
    if (const zarn::LevelPack* pack = currentGame())
        for (size_t w = 0; w < pack->worlds().size(); ++w) {
            const auto& levels = pack->worlds()[w].levels;
            if (const auto found = std::find(levels.begin(), levels.end(), name); found != levels.end()) {
                setCurrentWorld(int(w));
                setCurrentLevel(int(found - levels.begin()));
                break;
            }
        }
    Assets::decodeSpriteSheet();
    // The lambda holds references to the arguments, which is enough because _buildStage calls it
    // before returning. The recording is set before the level's data is loaded into the stage.
    const bool built = _buildStage(name, [this, &moves, &times] {
                           auto show = std::make_shared<PuffetPlayback>(Assets::levelObjects, this);
                           show->setKeys(moves);
                           show->setTimes(times);
                           return show;
                       }) == Build::Built;
    if (!built) {
        Assets::releaseSpriteSheet();
        Config::isPlayback = false;
        showMenu("start");
        return;
    }
    _tapStartKeys();
    initLevel(name);
    // Hooked after the build succeeds, so a failed playback leaves no listener behind. The handle
    // is kept for _removePlaybackKeys, where 0 means that none is hooked.
    _playbackKeys =
        _runtime.keyboard.keyDown.add(weak_from_this(), [this](const platform::KeyEvent&) { endPlayback(); });
}

void PuffetCore::endPlayback() {
    _removePlaybackKeys();
    showMenu("start");
}

void PuffetCore::_removePlaybackKeys() {
    if (_playbackKeys) _runtime.keyboard.keyDown.remove(_playbackKeys);
    // Zeroing the handle lets this be called twice in a row, as happens when endPlayback calls it
    // and showMenu then clears the level.
    _playbackKeys = 0;
}

void PuffetCore::_showPointer(bool shown) {
    _runtime.showPointer(shown);
}

void PuffetCore::setAchievement(const std::string& id) {
    Achievements::setAchievement(id);
}

void PuffetCore::uploadScore(uint32_t levelMilliseconds) {
    Achievements::uploadScore(levelMilliseconds);
}

std::shared_ptr<platform::BitmapData> PuffetCore::levelPackImage(const std::string& member) const {
    return currentGame() ? _tilesets.image(*currentGame(), member) : nullptr;
}

bool PuffetCore::levelStagePaused() const {
    return level && level->paused;
}

bool PuffetCore::levelStagePlayingIn() const {
    const PuffetStage* shown = stage();
    return shown && shown->isPlayingIn;
}

void PuffetCore::loadState() {
    if (PuffetStage* shown = stage()) shown->loadState();
}

void PuffetCore::allowDoor() {
    if (PuffetStage* shown = stage()) shown->allowDoor();
}

// Without a level the scale is 1, so callers can multiply by it at any time.
double PuffetCore::levelCameraScale() const {
    const PuffetStage* shown = stage();
    return shown ? shown->cameraScale : 1;
}

// The tween starts from the scale at this moment and is run through the stage that owns the value.
// Without a level nothing happens.
void PuffetCore::tweenLevelCameraScale(double to, double seconds) {
    if (PuffetStage* shown = stage())
        shown->tween({&shown->cameraScale}, seconds,
                     {platform::TweenProperty::number("cameraScale", shown->cameraScale, to)});
}

} // namespace puffet
