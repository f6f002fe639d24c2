#include "puffet/menus/Options.h"

#include "media/Audio.h"
#include "platform/Runtime.h"
#include "puffet/Config.h"
#include "puffet/Sfx.h"
#include "puffet/base/BackgroundMode.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetVolumeButton.h"
#include "puffet/base/SheetImage.h"

#include <cmath>

namespace puffet::menus {

namespace {

using zarn::media::Audio;
using zarn::media::SaveFile;

constexpr int64_t LAYOUT_MS = 100;
constexpr int ROW_LEFT = -448;       // the rows' origin, left of the visible centre
constexpr int BUTTON_HEIGHT = 64;    // the label is centred on the row's buttons
constexpr int TOP_BUTTONS_DY = -304; // back and extras, above the visible centre
constexpr int EXTRAS_DX = 288;

const std::vector<std::pair<const char*, double>> VOLUME_STEPS = {
    {"0_percent", 0}, {"25_percent", 0.25}, {"50_percent", 0.5}, {"75_percent", 0.75}, {"100_percent", 1}};

std::string text(const Options::Value& value) {
    const std::string* stored = std::get_if<std::string>(&value);
    return stored ? *stored : "";
}

std::string storedText(const char* key) {
    const auto stored = SaveFile::read(key);
    return stored ? text(*stored) : "";
}

double storedNumber(const char* key) {
    const auto stored = SaveFile::read(key);
    const double* number = stored ? std::get_if<double>(&*stored) : nullptr;
    return number ? *number : NAN;
}

// The volume taken for `v`: itself, or the default when it is no number.
double volume(double v) {
    return std::isfinite(v) ? v : SettingsKeys::DEFAULT_VOLUME;
}

} // namespace

Options::Options() : _tilting(Config::accelerometerIsSupported) {
    bgMode = BackgroundMode::DOWN;

    auto back = std::make_shared<PuffetMenuButton>("back");
    initAndAddTo(*back, ButtonColour::PURPLE, *backContainer, "back");
    auto extras = std::make_shared<PuffetMenuButton>("extras");
    initAndAddTo(*extras, ButtonColour::PURPLE, *extrasContainer, "extras");

    std::vector<Choice> steps;
    for (const auto& [icon, value] : VOLUME_STEPS)
        steps.push_back({icon, value, 192 + 80 * int(steps.size())});
    _buildRow(music, "music", "setMusic", steps, -128, true);
    _buildRow(sound, "sound", "setSFX", steps, -48, true);
    _buildRow(screenShake, "screen_shake", "setscreenShake",
              {{"off", std::string("off"), 256}, {"on", std::string("on"), 400}}, 32, false);
    _buildRow(turnSpeed, "turn_speed", "setturnSpeed",
              {{"slow", std::string("slow"), 256},
               {"normal", std::string("normal"), 400},
               {"fast", std::string("fast"), 608},
               {"instant", std::string("instant"), 752}},
              112, false);
    _buildRow(displayMode, "display_mode", "setdisplayMode",
              {{"fullscreen", std::string("fullscreen"), 256}, {"windowed", std::string("windowed"), 528}},
              192, false);
    _buildRow(controlMode, "control_mode", "setcontrolMode",
              {{"original", std::string("original"), 256}, {"buttons", std::string("screenbuttons"), 464}},
              192, false);
    music.choose = [this](const Value& v) { setMusicVol(std::get<double>(v)); };
    sound.choose = [this](const Value& v) { setSfxVol(std::get<double>(v)); };
    screenShake.choose = [this](const Value& v) { setScreenShakeVal(text(v)); };
    turnSpeed.choose = [this](const Value& v) { setTurnSpeedVal(text(v)); };
    displayMode.choose = [this](const Value& v) { setDisplayModeVal(text(v)); };
    controlMode.choose = [this](const Value& v) { setControlModeVal(text(v)); };

    addChild(backContainer);
    addChild(extrasContainer);
    for (Row* row : _shownRows())
        addChild(row->container);

    updateInt = platform::Runtime::current()->timers.setInterval(
        LAYOUT_MS, [this] { update(); }, &tasks);

    // Every stored value is applied and written back, that of the hidden row too.
    setMusicVol(storedNumber(SettingsKeys::MUSIC_VOL_USER));
    setSfxVol(storedNumber(SettingsKeys::SOUND_FX_VOL_USER));
    setScreenShakeVal(storedText(SettingsKeys::SCREEN_SHAKE));
    setTurnSpeedVal(storedText(SettingsKeys::TURN_SPEED));
    setDisplayModeVal(storedText(SettingsKeys::DISPLAY_MODE));
    setControlModeVal(storedText(SettingsKeys::CONTROL_MODE));
    update();
}

void Options::_buildRow(Row& row, const char* label, const char* funcRef, const std::vector<Choice>& choices,
                        int dy, bool volumes) {
    row.dy = dy;
    auto picture = sheetPicture(label);
    picture->y = BUTTON_HEIGHT / 2 - int(picture->height() / 2);
    row.container->addChild(picture);
    for (const Choice& choice : choices) {
        const std::string action = funcRef + std::to_string(row.buttons.size() + 1);
        std::shared_ptr<PuffetMenuButton> button =
            volumes ? std::make_shared<PuffetVolumeButton>(choice.icon, choice.x)
                    : std::make_shared<PuffetMenuButton>(choice.icon, choice.x);
        initAndAddTo(*button, ButtonColour::BLUE, *row.container, action);
        row.buttons.push_back(button);
        row.values.push_back(choice.value);
    }
}

std::vector<Options::Row*> Options::_shownRows() {
    return {&music, &sound, &screenShake, &turnSpeed, _tilting ? &controlMode : &displayMode};
}

void Options::_select(Row& row, const Value& value) {
    for (size_t i = 0; i < row.buttons.size(); ++i) {
        row.buttons[i]->isActive = row.values[i] == value;
        row.buttons[i]->out();
    }
}

std::string Options::_storeChoice(const char* key, const std::string& value, const char* fallback) {
    const std::string chosen = value.empty() ? fallback : value;
    SaveFile::write(key, chosen);
    return chosen;
}

void Options::setMusicVol(double v) {
    musicVol = volume(v);
    Audio::setUserMusicVolume(musicVol);
    SaveFile::write(SettingsKeys::MUSIC_VOL_USER, musicVol);
    _select(music, musicVol);
}

void Options::setSfxVol(double v) {
    sfxVol = volume(v);
    Audio::setUsersoundFxVolume(sfxVol);
    SaveFile::write(SettingsKeys::SOUND_FX_VOL_USER, sfxVol);
    _select(sound, sfxVol);
}

void Options::setScreenShakeVal(const std::string& value) {
    screenShakeVal = _storeChoice(SettingsKeys::SCREEN_SHAKE, value, SettingsKeys::DEFAULT_SCREEN_SHAKE);
    SettingsKeys::applyScreenShake(screenShakeVal);
    _select(screenShake, screenShakeVal);
}

void Options::setTurnSpeedVal(const std::string& value) {
    turnSpeedVal = _storeChoice(SettingsKeys::TURN_SPEED, value, SettingsKeys::DEFAULT_TURN_SPEED);
    SettingsKeys::applyTurnSpeed(turnSpeedVal);
    _select(turnSpeed, turnSpeedVal);
}

void Options::setDisplayModeVal(const std::string& value) {
    displayModeVal = _storeChoice(SettingsKeys::DISPLAY_MODE, value, SettingsKeys::DEFAULT_DISPLAY_MODE);
    if (core && displayModeVal == "fullscreen") core->goFullScreen();
    if (core && displayModeVal == "windowed") core->goWindowed();
    _select(displayMode, displayModeVal);
}

void Options::setControlModeVal(const std::string& value) {
    controlModeVal = _storeChoice(SettingsKeys::CONTROL_MODE, value, SettingsKeys::DEFAULT_CONTROL_MODE);
    SettingsKeys::applyControlMode(controlModeVal);
    _select(controlMode, controlModeVal);
}

void Options::initBG() {
    PuffetMenu::initBG();
    update();
}

void Options::update() {
    align(*backContainer, "C_ABS", "C_ABS", ROW_LEFT, TOP_BUTTONS_DY);
    align(*extrasContainer, "C_ABS", "C_ABS", EXTRAS_DX, TOP_BUTTONS_DY);
    for (Row* row : _shownRows())
        align(*row->container, "C_ABS", "C", ROW_LEFT, row->dy);
}

void Options::_click(platform::MouseEvent& event) {
    platform::Runtime::current()->timers.clear(updateInt);
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (!button) return;
    if (button->funcRef == "back") {
        animDir = SlideDirection::UP;
        if (core) core->showMenu("start");
        return;
    }
    if (button->funcRef == "extras") {
        animDir = SlideDirection::RIGHT;
        if (core) core->showMenu("extras");
        return;
    }
    for (Row* row : _shownRows())
        for (size_t i = 0; i < row->buttons.size(); ++i) {
            if (row->buttons[i].get() != button) continue;
            row->choose(row->values[i]);
            if (row == &music || row == &sound) Sfx::playSound("btn_down");
            if (row == &displayMode) {
                initDimensions();
                initBG();
            }
            return;
        }
}

} // namespace puffet::menus
