#include "levelcheck/LevelSession.h"

#include "puffet/LevelObjectCatalogue.h"
#include "puffet/Tracking.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/players/Player.h"
#include "puffet/puzzles/Star.h"
#include "zarn2D/TmxProfile.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace levelcheck {

namespace {

constexpr std::pair<int, const char*> KEY_NAMES[] = {{LEFT, "LEFT"}, {UP, "UP"},  {RIGHT, "RIGHT"},
                                                     {DOWN, "DOWN"}, {KEY_A, "A"}, {KEY_D, "D"},
                                                     {KEY_W, "W"},   {KEY_S, "S"}};

uint64_t mix(uint64_t hash, uint64_t value) {
    // FNV-1a over the value's bytes: stable across runs and standard libraries.
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

uint64_t textHash(const std::string& text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

} // namespace

std::string keyName(int keyCode) {
    for (const auto& [code, name] : KEY_NAMES)
        if (code == keyCode) return name;
    return std::to_string(keyCode);
}

std::optional<int> keyFromName(const std::string& name) {
    for (const auto& [code, text] : KEY_NAMES)
        if (name == text) return code;
    return std::nullopt;
}

LevelSession::LevelSession(const std::string& mapText, Options options)
    : _options(std::move(options)), _timekeeper(runtime.clock) {
    puffet::LevelObjectCatalogue::fill(_registry);
    runtime.stage->addChild(_container);
    puffet::PuffetStage::core = this;
    puffet::PuffetKeyController::core = this;
    puffet::PuffetKeyController::reset();
    puffet::PuffetKeyController::currentGravity = 0;
    puffet::PuffetStage::lastKey = KEY_S;
    _keyDown = runtime.keyboard.keyDown.add(
        {}, [](const platform::KeyEvent& e) { puffet::PuffetKeyController::_keyDown(e); });
    _keyUp = runtime.keyboard.keyUp.add({},
                                        [](const platform::KeyEvent& e) { puffet::PuffetKeyController::_keyUp(e); });

    zarn::TmxProfile map = zarn::TmxProfile::parse(mapText);
    if (_options.imageFolder.empty()) map.layers.clear();
    stage = std::make_shared<puffet::PuffetStage>(_registry);
    problems = stage->loadTMX(map);
    _container->addChild(stage->display);
    // As the controller starts a level: Down and S held for half a second, the start card's 50 ms.
    puffet::PuffetKeyController::tap(DOWN, 500);
    puffet::PuffetKeyController::tap(KEY_S, 500);
    runtime.advance(50);
    stage->startLevel();
}

LevelSession::~LevelSession() {
    if (stage) stage->end();
    stage.reset();
    runtime.keyboard.keyDown.remove(_keyDown);
    runtime.keyboard.keyUp.remove(_keyUp);
    puffet::PuffetStage::core = nullptr;
    puffet::PuffetKeyController::core = nullptr;
    puffet::PuffetKeyController::reset();
}

std::shared_ptr<platform::BitmapData> LevelSession::levelPackImage(const std::string& member) const {
    if (_options.imageFolder.empty()) return nullptr;
    return platform::BitmapData::loadPNG(_options.imageFolder + "/" + member + ".png");
}

Outcome LevelSession::start() {
    for (int frame = 0; stage->isPlayingIn; ++frame) {
        if (frame > _options.frameLimit) return Outcome::TimedOut;
        runtime.step();
    }
    return settle();
}

Outcome LevelSession::press(int keyCode) {
    runtime.injectKeyDown(keyCode);
    runtime.step();
    runtime.injectKeyUp(keyCode);
    runtime.step();
    return settle();
}

bool LevelSession::_characterDying() const {
    return stage->cameraTarget && !stage->cameraTarget->collidable;
}

bool LevelSession::_quiet() const {
    if (stage->paused || puffet::PuffetStage::_pistonsMoving) return false;
    // Key releases, the exit's opening, gravity taps, turns and fades are all timers or tweens.
    if (runtime.timers.size() > 0 || runtime.tweens.size() > 0) return false;
    for (const auto& body : stage->dynamicArray)
        if (!body->isDead && (body->vecX() != 0 || body->vecY() != 0 || !body->atRest)) return false;
    return true;
}

Outcome LevelSession::settle() {
    for (int frame = 0; frame <= _options.frameLimit; ++frame) {
        if (!records.empty()) return records.back().completed ? Outcome::Won : Outcome::Died;
        if (restarts > 0 || _characterDying()) return Outcome::Died;
        if (_quiet()) return Outcome::Settled;
        runtime.step();
    }
    return Outcome::TimedOut;
}

uint64_t LevelSession::stateHash() const {
    // Bodies in a canonical order: two equal blocks that swap places leave the same state.
    std::vector<std::tuple<std::string, long, long, bool>> bodies;
    for (const auto& body : stage->objArray) {
        const bool moves = std::find(stage->dynamicArray.begin(), stage->dynamicArray.end(), body) !=
                           stage->dynamicArray.end();
        const bool star = dynamic_cast<puffet::puzzles::Star*>(body.get()) != nullptr;
        if (!moves && !star) continue;
        // A taken star is far outside the level at a random place: only that it is gone counts.
        if (star && body->isDead)
            bodies.emplace_back(body->className, 0, 0, true);
        else
            bodies.emplace_back(body->className, std::lround(body->x()), std::lround(body->y()), body->isDead);
    }
    std::sort(bodies.begin(), bodies.end());
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const auto& [name, x, y, dead] : bodies) {
        hash = mix(hash, textHash(name));
        hash = mix(hash, uint64_t(x));
        hash = mix(hash, uint64_t(y));
        hash = mix(hash, dead);
    }
    for (const auto& body : stage->objArray)
        if (body->className == "puffet.puzzles.Exit") hash = mix(hash, body->collidable);
    hash = mix(hash, uint64_t(puffet::PuffetKeyController::currentGravity));
    if (puffet::PuffetStage::_maxMoves > 0) hash = mix(hash, uint64_t(puffet::PuffetStage::_puffetMoves));
    return hash;
}

} // namespace levelcheck
