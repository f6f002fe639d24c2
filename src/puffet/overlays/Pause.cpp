/*
 * Builds the pause panel once and afterwards only attaches, detaches or hides its parts. The four
 * button rows and the dimming shape join the panel in showPauseScreen and leave it in
 * hidePauseScreen, while the pause button, turn buttons and egg counters stay attached, the first
 * two being switched by visibility on each frame. Clicks arrive in _click, which branches on the
 * action word given to each button when it was built. Volume changes run through musicVol and
 * sfxVol, which set the audio, save the value and mark the matching button. pauseScreenShown links
 * these paths: keys and turn buttons both depend on it.
 */
#include "puffet/overlays/Pause.h"

#include "media/Audio.h"
#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "puffet/Config.h"
#include "puffet/PuffetCore.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/SettingsKeys.h"
#include "puffet/Sfx.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/base/SheetImage.h"

#include <cmath>

namespace puffet::overlays {

using zarn::media::Audio;

namespace {

constexpr double T = 32;
// The five volume buttons of a row stand at x = 192, 272, 352, 432 and 512.
constexpr double VOLUME_ROW_X = 192, VOLUME_STEP_X = 80;
constexpr double SKIP_X = 224;
constexpr double ROW_OFFSET = 48;
// A tall turn button is 320 px high and stands 8 px above the bottom edge, so it reaches up to 328
// px; 340 leaves a 12 px gap below the half-turn button.
constexpr double HALF_TURN_BOTTOM = 340;
constexpr double DIM_ALPHA = 0.6;
constexpr double EGG_ALPHA = 0.8, EGG_TINT_SECONDS = 0.6;
// How far each counter's right edge stands from the screen's, in tiles, egg 1 first; further in where
// the pause button takes the corner.
constexpr std::array<double, 3> EGG_RIGHT = {0.25, 1.5, 2.75}, EGG_RIGHT_BESIDE_PAUSE = {3.25, 4.5, 5.75};
// Same order as VOLUME_STEPS: one index picks the icon here, the button in the row and the volume,
// so both lists must change together.
constexpr const char* ICONS[] = {"0_percent", "25_percent", "50_percent", "75_percent", "100_percent"};

// A key without an image gives a 1x1 bitmap instead of a null one, so callers can still read a
// width and height for their layout.
std::shared_ptr<platform::Bitmap> picture(const std::string& key) {
    auto image = sheetImage(key);
    return std::make_shared<platform::Bitmap>(image ? image : std::make_shared<platform::BitmapData>(1, 1),
                                              true);
}

void putOn(platform::Sprite& panel, const std::shared_ptr<platform::DisplayObject>& child) {
    panel.addChild(child);
}

// The parent check lets hidePauseScreen run when the panel is not up, as happens when _click finds
// no paused stage.
void takeOff(platform::Sprite& panel, platform::DisplayObject& child) {
    if (child.parent == &panel) panel.removeChild(child);
}

} // namespace

bool Pause::onScreenButtons() {
    const platform::Runtime* runtime = platform::Runtime::current();
    return PuffetCore::defaultInputMode == "touch" || (runtime && runtime->pointerLastUsed);
}

// Tilt control replaces the turn buttons only; the pause button stays wanted.
bool Pause::onScreenTurnButtons() {
    return onScreenButtons() && !Config::accelerometerActive();
}

Pause::Pause() {
    _prepareEggCounters();
    // The last argument is the action word that _click tests. "restart" leads to the start menu
    // there, while restarting the level is "reload".
    initAndAddTo(*backButton, ButtonColour::PURPLE, *backButtonContainer,
                 Config::demoMode ? "restart" : "back");
    // Attached for good, unlike the other containers, because this button has to be reachable
    // while the panel is hidden.
    addChild(pauseButtonContainer);
    initAndAddTo(*rotateLeft, ButtonColour::PURPLE, *this, "rotate_left");
    initAndAddTo(*rotateRight, ButtonColour::PURPLE, *this, "rotate_right");
    // Both half-turn buttons carry one action, so either of them sends the same key, gameKey_W.
    initAndAddTo(*rotateLeft180, ButtonColour::PURPLE, *this, "rotate_180");
    initAndAddTo(*rotateRight180, ButtonColour::PURPLE, *this, "rotate_180");
    initAndAddTo(*pauseButton, ButtonColour::PURPLE, *pauseButtonContainer, "pause");
    _buildVolumeRow(*musicButtonContainer, "music", musicButtons, "setMusic");
    _buildVolumeRow(*sfxButtonContainer, "sound", sfxButtons, "setSFX");
    initAndAddTo(*reloadButton, ButtonColour::PURPLE, *toolsButtonContainer, "reload");
    initAndAddTo(*nextButton, ButtonColour::PURPLE, *toolsButtonContainer, "next");
    nextButton->x = SKIP_X;
    for (const char* name :
         {SaveKeyScheme::CANNOT_SKIP, SaveKeyScheme::ALL_SKIPS_USED, SaveKeyScheme::ONE_SKIP_LEFT,
          SaveKeyScheme::TWO_SKIPS_LEFT, SaveKeyScheme::THREE_SKIPS_LEFT}) {
        auto label = picture(name);
        // The std::string wrapping makes == compare the characters rather than the pointers. These
        // two pictures take the skip button's own place, since it is hidden for both allowances;
        // the others stand a tile to its right, at x = 320 if the button were 64 px wide.
        const bool inSkipPlace = std::string(name) == SaveKeyScheme::CANNOT_SKIP ||
                                 std::string(name) == SaveKeyScheme::ALL_SKIPS_USED;
        label->x = inSkipPlace ? SKIP_X : SKIP_X + nextButton->width() + T;
        label->y = std::trunc((nextButton->height() - label->height()) / 2);
        label->visible = false;
        toolsButtonContainer->addChild(label);
        skipLabels[name] = label;
    }
    PuffetCore::initSounds();
    // The volume rows must be built by now: _select dereferences all five buttons of a row, and
    // they are null until _buildVolumeRow fills the array.
    musicVol(Audio::musicVol_user);
    sfxVol(Audio::soundFxVol_user);
    PuffetCore::initSounds();
    for (const auto& egg : {hasEgg1, hasEgg2, hasEgg3})
        addChild(egg);
    _updateOnScreenButtons();
    // Polled on each frame because a change of the last used input device is not announced to the
    // panel.
    if (platform::Runtime* runtime = platform::Runtime::current())
        runtime->addFrameListener({}, [this] { _updateOnScreenButtons(); }, &tasks);
}

std::array<std::shared_ptr<PuffetMenuButton>, 4> Pause::_turnButtons() const {
    return {rotateLeft, rotateRight, rotateLeft180, rotateRight180};
}

void Pause::_updateOnScreenButtons() {
    const bool pauseShown = onScreenButtons(), turnsShown = onScreenTurnButtons() && !pauseScreenShown;
    // Has to be read before the next assignment, which overwrites the old visibility. The eggs are
    // laid out again only when the pause button appears or goes, and only on a stage; otherwise
    // stageResize does it later.
    const bool eggsMove = pauseButtonContainer->visible != pauseShown;
    pauseButtonContainer->visible = pauseShown;
    for (const auto& button : _turnButtons())
        button->visible = turnsShown;
    if (eggsMove && stage()) _layoutEggs();
}

void Pause::_prepareEggCounters() {
    const PuffetCore* core = PuffetCore::instance;
    // The level number's parity picks the colour: level 7 gets the odd tint, level 8 the even one.
    // Without a core the even tint is used.
    const uint32_t tint = core && core->currentLevel() % 2 != 0 ? EGG_TINT_ODD : EGG_TINT_EVEN;
    platform::Runtime* runtime = platform::Runtime::current();
    for (const auto& egg : {hasEgg1, hasEgg2, hasEgg3}) {
        egg->alpha = EGG_ALPHA;
        egg->gotoAndStop(0, "spin");
        if (runtime)
            runtime->tweens.to(egg, EGG_TINT_SECONDS,
                               {platform::TweenProperty::tint(egg->colorTransform, tint, 1)},
                               {.group = &tasks});
    }
}

void Pause::_buildVolumeRow(zarn::ui::MenuButtonContainer& row, const char* label,
                            std::array<std::shared_ptr<PuffetVolumeButton>, 5>& buttons,
                            const std::string& action) {
    auto name = picture(label);
    row.addChild(name);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] =
            std::make_shared<PuffetVolumeButton>(ICONS[i], VOLUME_ROW_X + VOLUME_STEP_X * double(i), 0);
        // Actions count from 1, so the row "setMusic" gets "setMusic1" to "setMusic5"; _click
        // subtracts the 1 again.
        initAndAddTo(*buttons[i], ButtonColour::PURPLE, row, action + std::to_string(i + 1));
    }
    // Can only be worked out once the buttons exist. Truncation keeps the label on a whole pixel:
    // heights of 64 and 35 give 14, not 14.5.
    name->y = std::trunc((buttons[0]->height() - name->height()) / 2);
}

void Pause::initBG() {
    PuffetMenu::initBG();
    stageResize();
}

void Pause::stageResize() {
    // Without the clear, each resize would lay another translucent rectangle over the last: two
    // layers at 0.6 already cover 0.84 of the level.
    bg->graphics.clear();
    bg->graphics.beginFill(0x000000, DIM_ALPHA);
    bg->graphics.drawRect(0, 0, stageWidth(), stageHeight());
    bg->graphics.endFill();
    _layout();
}

void Pause::_layout() {
    // Offsets run right and down, so whatever hangs on the right or bottom edge needs negative
    // ones. T / 4 is the 8 px margin. Rows are placed here even while detached, so they are in
    // position when the panel opens.
    align(*backButtonContainer, "L", "T", int(T / 4), int(T / 4));
    align(*toolsButtonContainer, "C", "B", 0, -int(T / 4));
    align(*musicButtonContainer, "C", "C", 0, -int(ROW_OFFSET));
    align(*sfxButtonContainer, "C", "C", 0, int(ROW_OFFSET));
    align(*pauseButtonContainer, "R", "T", -int(T / 4), int(T / 4));
    align(*rotateLeft, "L", "B", int(T / 4), -int(T / 4));
    align(*rotateRight, "R", "B", -int(T / 4), -int(T / 4));
    // The half-turn buttons' bottom edges stand 340 px above the screen's.
    align(*rotateLeft180, "L", "B", int(T / 4), -int(HALF_TURN_BOTTOM));
    align(*rotateRight180, "R", "B", -int(T / 4), -int(HALF_TURN_BOTTOM));
    _layoutEggs();
}

void Pause::_layoutEggs() {
    // In pixels the right edges stand 8, 48 and 88 from the screen's, or 104, 144 and 184 when the
    // pause button is visible.
    const auto& right = pauseButtonContainer->visible ? EGG_RIGHT_BESIDE_PAUSE : EGG_RIGHT;
    const std::array eggs = {hasEgg1, hasEgg2, hasEgg3};
    for (size_t i = 0; i < eggs.size(); ++i)
        align(*eggs[i], "R", "T", -int(right[i] * T), int(T / 4));
}

void Pause::_select(std::array<std::shared_ptr<PuffetVolumeButton>, 5>& buttons, double value) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Exact comparison works because _click passes entries of VOLUME_STEPS itself. A saved
        // volume between two steps, such as 0.3, leaves no button active.
        buttons[i]->isActive = VOLUME_STEPS[i] == value;
        buttons[i]->out();
    }
}

void Pause::musicVol(double value) {
    // Replaced before anything is stored, so a NaN or infinite value reaches neither the audio nor
    // the save file. The constructor also comes through here with the current user volume.
    if (!std::isfinite(value)) value = SettingsKeys::DEFAULT_VOLUME;
    Audio::setUserMusicVolume(value);
    zarn::media::SaveFile::write(SettingsKeys::MUSIC_VOL_USER, value);
    _select(musicButtons, value);
}

void Pause::sfxVol(double value) {
    if (!std::isfinite(value)) value = SettingsKeys::DEFAULT_VOLUME;
    Audio::setUsersoundFxVolume(value);
    zarn::media::SaveFile::write(SettingsKeys::SOUND_FX_VOL_USER, value);
    _select(sfxButtons, value);
}

void Pause::showPauseScreen() {
    PuffetCore* core = PuffetCore::instance;
    // The panel is reused, so the picture from the last opening has to go before the current
    // allowance is looked up.
    for (auto& [name, label] : skipLabels)
        label->visible = false;
    nextButton->visible = false;
    const std::string allowance =
        core ? PuffetCore::canSkip(core->currentLevel()) : SaveKeyScheme::CANNOT_SKIP;
    nextButton->visible = allowance == SaveKeyScheme::ONE_SKIP_LEFT ||
                          allowance == SaveKeyScheme::TWO_SKIPS_LEFT ||
                          allowance == SaveKeyScheme::THREE_SKIPS_LEFT;
    // find rather than operator[], which would insert a null picture for an unknown allowance;
    // here such an allowance simply shows no label.
    if (const auto found = skipLabels.find(allowance); found != skipLabels.end())
        found->second->visible = true;
    // addBG is overridden to do nothing, so this is where the dimming shape joins the panel. Index
    // 0 puts it behind the buttons and eggs.
    addChildAt(bg, 0);
    for (const auto& row :
         {toolsButtonContainer, musicButtonContainer, sfxButtonContainer, backButtonContainer})
        putOn(*this, row);
    // Set before the update below, which hides the turn buttons only when it finds this flag on.
    pauseScreenShown = true;
    _updateOnScreenButtons();
    selectClosestButtonToDpadCursor(); // the panel opens with its focus shown
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->showPointer(true);
    if (!core) return;
    core->playCurrentWorldMusic();
    // When the pause button opened the panel, pause_toggle has already paused the stage; the check
    // avoids pausing it twice. hidePauseScreen does the same for resuming.
    if (PuffetStage* stage = core->stage(); stage && !stage->paused) stage->pause();
}

void Pause::hidePauseScreen() {
    takeOff(*this, *bg);
    for (const auto& row :
         {toolsButtonContainer, backButtonContainer, musicButtonContainer, sfxButtonContainer})
        takeOff(*this, *row);
    pauseScreenShown = false;
    _updateOnScreenButtons();
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->showPointer(false);
    PuffetCore* core = PuffetCore::instance;
    if (!core) return;
    core->playCurrentWorldMusic();
    if (PuffetStage* stage = core->stage(); stage && stage->paused) stage->resume();
}

void Pause::respondKeys(zarn::BroadcastEvent& event) {
    if (pauseScreenShown) PuffetMenu::respondKeys(event);
}

void Pause::_click(platform::MouseEvent& event) {
    // Clicks whose target is not a menu button are ignored.
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    PuffetCore* core = PuffetCore::instance;
    if (!button || !core) return;
    const std::string action = button->funcRef;
    auto self = shared_from_this(); // the actions below may tear this panel down
    if (action == "pause") {
        core->pause_toggle();
        // The stage's state after the toggle decides, not the panel's flag, so the panel follows
        // the stage. With no stage the panel is hidden.
        PuffetStage* stage = core->stage();
        if (stage && stage->paused)
            showPauseScreen();
        else
            hidePauseScreen();
    } else if (action == "rotate_left" || action == "rotate_right" || action == "rotate_180") {
        // No release follows: the stage lets every key go after the turn.
        PuffetKeyController::_keyDown(action == "rotate_left"    ? Config::gameKey_A
                                       : action == "rotate_right" ? Config::gameKey_D
                                                                  : Config::gameKey_W);
    } else if (action == "next") {
        // Recorded while the level being left is still the core's current stage.
        if (PuffetStage* stage = core->stage()) stage->record(false);
        core->skipLevel();
    } else if (action == "reload") {
        core->restartLevel();
    } else if (action == "back") {
        // Only the editor and the browser are returned to by name; other values lead to the level
        // menu.
        const std::string returnTo = core->returnToScreen();
        core->showMenu(returnTo == "editor" || returnTo == "browser" ? returnTo : "level");
    } else if (action == "restart") {
        core->showMenu("start");
    } else if (action.rfind("setMusic", 0) == 0 || action.rfind("setSFX", 0) == 0) {
        // The fourth character tells the two prefixes apart: 'M' in "setMusic", 'S' in "setSFX".
        const bool music = action[3] == 'M';
        // "setMusic4" gives '4' - '1' = 3, which is volume 0.75. An action without its digit ends
        // in a letter, and 'c' - '1' = 50 is turned away by the range check.
        const int step = action.back() - '1';
        if (step < 0 || step >= int(VOLUME_STEPS.size())) return;
        if (music)
            musicVol(VOLUME_STEPS[size_t(step)]);
        else
            sfxVol(VOLUME_STEPS[size_t(step)]);
        Sfx::playSound("btn_down");
    }
}

} // namespace puffet::overlays
