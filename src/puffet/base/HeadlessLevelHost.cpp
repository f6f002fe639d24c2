/*
 * Runs one level without the game around it. The constructor installs the host as the core of
 * PuffetStage and PuffetKeyController and routes the runtime's keys to the latter, play builds and
 * starts a stage, press feeds it keys, and the destructor takes these links down. The cores are
 * static pointers, so only one host may live at a time.
 */
#include "puffet/base/HeadlessLevelHost.h"

#include "puffet/LevelObjectCatalogue.h"
#include "puffet/Tracking.h"
#include "puffet/base/PuffetKeyController.h"
#include "zarn2D/MemberName.h"

#include <utility>

namespace puffet {

namespace {

constexpr int KEY_DOWN = 40, KEY_S = 83;

} // namespace

HeadlessLevelHost::HeadlessLevelHost(platform::Runtime& runtime, std::string imageFolder)
    : runtime(runtime), _timekeeper(runtime.clock), _imageFolder(std::move(imageFolder)) {
    LevelObjectCatalogue::fill(registry);
    runtime.stage->addChild(container);
    PuffetStage::core = this;
    PuffetKeyController::core = this;
    PuffetKeyController::reset();
    PuffetKeyController::currentGravity = 0;
    PuffetStage::lastKey = KEY_S;
    // The logs and counts are static and would carry over from an earlier host's level; the game's
    // totals are left alone.
    Tracking::keyLog.clear();
    Tracking::keyLogCheck.clear();
    Tracking::timeLog.clear();
    Tracking::turnsThisLevel = Tracking::movesThisLevel = Tracking::deathsThisLevel = 0;
    _keyDown = runtime.keyboard.keyDown.add(
        {}, [](const platform::KeyEvent& e) { PuffetKeyController::_keyDown(e); });
    _keyUp =
        runtime.keyboard.keyUp.add({}, [](const platform::KeyEvent& e) { PuffetKeyController::_keyUp(e); });
}

HeadlessLevelHost::~HeadlessLevelHost() {
    // The stage ends first, while both cores still point to this host, so that it can still reach
    // the host as it ends.
    if (stage) stage->end();
    runtime.keyboard.keyDown.remove(_keyDown);
    runtime.keyboard.keyUp.remove(_keyUp);
    PuffetStage::core = nullptr;
    PuffetKeyController::core = nullptr;
    PuffetKeyController::reset();
}

void HeadlessLevelHost::play(const zarn::TmxProfile& map, const std::string& name,
                             const StageMaker& makeStage) {
    levelName = name;
    stage = makeStage ? makeStage(registry) : std::make_shared<PuffetStage>(registry);
    problems = stage->loadTMX(map);
    container->addChild(stage->display);
    // As the controller starts a level: Down and S held for half a second, the start card's 50 ms.
    PuffetKeyController::tap(KEY_DOWN, 500);
    PuffetKeyController::tap(KEY_S, 500);
    runtime.advance(50);
    stage->startLevel();
}

void HeadlessLevelHost::play(const std::string& mapText, const std::string& name,
                             const StageMaker& makeStage) {
    play(zarn::TmxProfile::parse(mapText), name, makeStage);
}

void HeadlessLevelHost::press(int keyCode) {
    // The key is down for the first step and up for the second, so a press moves the runtime on by
    // two steps.
    runtime.injectKeyDown(keyCode);
    runtime.step();
    runtime.injectKeyUp(keyCode);
    runtime.step();
}

std::shared_ptr<platform::BitmapData> HeadlessLevelHost::levelPackImage(const std::string& member) const {
    if (const auto found = images.find(member); found != images.end()) return found->second;
    // The name is checked before it becomes part of a path; the lookup in images needs no such
    // check.
    if (_imageFolder.empty() || !zarn::isPlainMemberName(member)) return nullptr;
    return platform::BitmapData::loadPNG(_imageFolder + "/" + member + ".png");
}

void HeadlessLevelHost::showOverlay(const std::string& name) {
    // Both lists grow together: overlayTimes[k] is the time of overlays[k].
    overlays.push_back(name);
    overlayTimes.push_back(runtime.now());
}

} // namespace puffet
