#include "puffet/PuffetGame.h"

#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "puffet/Achievements.h"
#include "puffet/Config.h"
#include "puffet/LevelRecordQueue.h"
#include "puffet/SettingsKeys.h"
#include "puffet/StatsServer.h"
#include "puffet/Tracking.h"
#include "puffet/Version.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "zarn2D/rendering/Render.h"

#include <cmath>

namespace puffet {

namespace {

constexpr int64_t FALLBACK_MS = 1000;
constexpr int64_t FIRST_SCREEN_MS = 100;
constexpr double DEBUG_FIELD_SIZE = 800;

std::string storedText(const std::string& key) {
    const auto value = zarn::media::SaveFile::read(key);
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : std::string();
}

} // namespace

PuffetGame::~PuffetGame() {
    if (_clickListener) _runtime.stage->removeEventListener(_clickListener);
    if (Tracking::output_tf == output) Tracking::output_tf.reset();
    if (!_listening) return;
    Achievements::bind(nullptr);
    StatsServer::close();
}

void PuffetGame::start() {
    initInt = _runtime.timers.setInterval(
        FALLBACK_MS, [this] { initListeners(); }, &_tasks);
    initListeners();
}

void PuffetGame::showMenu(const std::string& name) {
    if (name == "end" && _timekeeper) _timekeeper->stopGameTimer();
    PuffetCore::showMenu(name);
}

void PuffetGame::initListeners() {
    if (_listening) return;
    _listening = true;
    _timekeeper = std::make_shared<Timekeeper>(_runtime.clock);
    _runtime.timers.clear(initInt);
    PuffetCore::initListeners();
    Achievements::bind(this);
    StatsServer::open(Config::statsServer, Config::statsServerLogin);
    LevelRecordQueue::flush();

    const auto& params = Config::justLoadParams;
    if (Config::justLoadFirstLevel && !Config::games.empty()) {
        loadLevel(Config::games.front(), 0, 0);
    } else if (Config::justLoad) {
        const bool packKnown = params[0] >= 0 && size_t(params[0]) < Config::games.size();
        loadLevel(packKnown ? Config::games[size_t(params[0])] : nullptr, params[1], params[2]);
    } else if (!Config::isImageSaver) {
        _runtime.timers.setTimeout(
            FIRST_SCREEN_MS, [this] { showMenu("logos"); }, &_tasks);
    }
    if (Config::debugMode) debugMode();
    if (Config::cheatsEnabled || Config::debugMode)
        _clickListener = _runtime.stage->addEventListener(
            platform::MouseEventType::CLICK, [this](platform::MouseEvent& event) { onClick(event); });

    if (storedText(SettingsKeys::DISPLAY_MODE) == "windowed")
        goWindowed();
    else
        goFullScreen();
    const std::string control = storedText(SettingsKeys::CONTROL_MODE);
    Config::accelerometerIsSelected = control != "screenbuttons";
    if (control != "original" && control != "screenbuttons")
        zarn::media::SaveFile::write(SettingsKeys::CONTROL_MODE, std::string("original"));
    SettingsKeys::applyStartupVolumes();
}

void PuffetGame::onClick(platform::MouseEvent& event) {
    PuffetStage* shown = stage();
    if (!Config::cheatsEnabled || !PuffetKeyController::keyIsDown(platform::Keyboard::CONTROL) || !shown ||
        !shown->cameraTarget)
        return;
    const platform::Point at = shown->display->globalToLocal({event.stageX, event.stageY});
    const double tile = zarn::rendering::Render::defaultTileSize;
    shown->cameraTarget->setX(std::floor(at.x / tile) * tile);
    shown->cameraTarget->setY(std::floor(at.y / tile) * tile);
}

void PuffetGame::debugMode() {
    output->text.clear();
    output->setWidth(DEBUG_FIELD_SIZE);
    output->setHeight(DEBUG_FIELD_SIZE);
    output->x = output->y = 0;
    output->background = true;
    output->backgroundColor = 0x000000;
    output->autoSize = platform::TextFieldAutoSize::None;
    output->alpha = 0.6;
    output->format.color = 0xFFFFFF;
    output->mouseEnabled = false;
    addChild(output);
    Tracking::output_tf = output;
    Tracking::display("Version: " + Version::text());
}

void PuffetGame::log_recordLevel(const LevelRecord& record) {
    Tracking::recordLevelToServer(record);
}

} // namespace puffet
