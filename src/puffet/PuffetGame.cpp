/*
 * Takes the game from a constructed controller to its first screen. start arms a repeating timer
 * and then calls initListeners directly; the first call to get through sets _listening, clears the
 * timer and does the work, and later calls return at once. That work builds the clock, connects
 * achievements and statistics, chooses a level or the logos menu, then applies the stored
 * settings. The destructor disconnects only if that work began.
 */
#include "puffet/PuffetGame.h"

#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "puffet/Achievements.h"
#include "puffet/Config.h"
#include "puffet/LevelRecordQueue.h"
#include "puffet/SettingsKeys.h"
#include "puffet/StatsServer.h"
#include "puffet/Tracking.h"

namespace puffet {

namespace {

constexpr int64_t FALLBACK_MS = 1000;
constexpr int64_t FIRST_SCREEN_MS = 100;

std::string storedText(const std::string& key) {
    const auto value = zarn::media::SaveFile::read(key);
    // A missing key and a value of another type both come back as empty text, so callers need only
    // compare with the words they know.
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : std::string();
}

} // namespace

PuffetGame::~PuffetGame() {
    if (!_listening) return;
    Achievements::bind(nullptr);
    StatsServer::close();
}

void PuffetGame::start() {
    // Armed before the direct call so that initInt already holds the id when initListeners clears
    // it; in the other order the interval would go on firing.
    initInt = _runtime.timers.setInterval(
        FALLBACK_MS, [this] { initListeners(); }, &_tasks);
    initListeners();
}

void PuffetGame::showMenu(const std::string& name) {
    // _timekeeper is null until initListeners has built it, hence the test.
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
        // With two packs, an index of 2 or -1 passes nullptr to loadLevel instead of reading
        // outside Config::games.
        const bool packKnown = params[0] >= 0 && size_t(params[0]) < Config::games.size();
        loadLevel(packKnown ? Config::games[size_t(params[0])] : nullptr, params[1], params[2]);
    } else if (!Config::isImageSaver) {
        _runtime.timers.setTimeout(
            FIRST_SCREEN_MS, [this] { showMenu("logos"); }, &_tasks);
    }

    if (storedText(SettingsKeys::DISPLAY_MODE) == "windowed")
        goWindowed();
    else
        goFullScreen();
    const std::string control = storedText(SettingsKeys::CONTROL_MODE);
    // Anything but "screenbuttons" selects the accelerometer, so a missing or unknown value turns
    // it on here and is then stored as "original".
    Config::accelerometerIsSelected = control != "screenbuttons";
    if (control != "original" && control != "screenbuttons")
        zarn::media::SaveFile::write(SettingsKeys::CONTROL_MODE, std::string("original"));
    SettingsKeys::applyStartupVolumes();
}

void PuffetGame::log_recordLevel(const LevelRecord& record) {
    Tracking::recordLevelToServer(record);
}

} // namespace puffet
