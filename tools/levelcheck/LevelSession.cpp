#include "levelcheck/LevelSession.h"

#include "platform/Random.h"
#include "puffet/base/PuffetEnemy.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetPlaybackRecording.h"
#include "puffet/enemies/Chaser.h"
#include "puffet/enemies/Laser.h"
#include "puffet/players/Player.h"
#include "puffet/puzzles/Ambrosia.h"
#include "puffet/puzzles/Button.h"
#include "puffet/puzzles/Piston.h"
#include "puffet/puzzles/Star.h"
#include "puffet/puzzles/Switch.h"
#include "puffet/puzzles/WeightedPiston.h"
#include "zarn2D/TmxProfile.h"

#include <algorithm>
#include <cmath>

namespace levelcheck {

namespace {

constexpr uint64_t COSMETIC_SEED = 0x5EED;

// FNV-1a: stable across runs and standard libraries.
uint64_t textHash(const std::string& text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// Timers that wait for ever in a settled level: the check of a weighted piston that has nowhere to
// go, the re-check of a pressed button that something still holds down, and the rebuild of a laser
// beam that keeps its length.
size_t idleTimers(const puffet::PuffetStage& stage) {
    size_t idle = 0;
    for (const auto& body : stage.objArray) {
        if (auto* piston = dynamic_cast<puffet::puzzles::WeightedPiston*>(body.get()))
            idle += piston->checkInt && !piston->isTweening &&
                    piston->targetRect(piston->laserDir) == piston->rect();
        if (auto* button = dynamic_cast<puffet::puzzles::Button*>(body.get()))
            idle += button->switchInt && stage.rectFilter(stage.objArray, button->rect()).size() > 1;
        if (auto* laser = dynamic_cast<puffet::enemies::Laser*>(body.get()))
            idle += laser->checkInt && laser->beamRect(laser->laserDir) == laser->rect();
    }
    return idle;
}

// Switches and buttons by their state, pistons by their rectangle, power-ups by whether they are taken;
// "" for any other body.
std::string controlState(const zarn::ZarnObj& body) {
    const std::string name = body.className.substr(body.className.rfind('.') + 1);
    const auto* button = dynamic_cast<const puffet::puzzles::Button*>(&body);
    if (button || dynamic_cast<const puffet::puzzles::Switch*>(&body)) {
        const auto& control = static_cast<const puffet::PuffetBlock&>(body);
        return name + " " + std::to_string(std::lround(body.x())) + "," +
               std::to_string(std::lround(body.y())) + (control.switchState() ? " on" : " off") +
               (button && !button->_switchable ? " held" : "");
    }
    if (dynamic_cast<const puffet::puzzles::Ambrosia*>(&body))
        return name + " " + std::to_string(std::lround(body.x())) + "," +
               std::to_string(std::lround(body.y())) + (body.affectors.empty() ? " taken" : " armed");
    if (!dynamic_cast<const puffet::puzzles::Piston*>(&body) &&
        !dynamic_cast<const puffet::puzzles::WeightedPiston*>(&body))
        return "";
    const auto& r = body.rect();
    return name + " " + std::to_string(std::lround(r.x)) + "," + std::to_string(std::lround(r.y)) + " " +
           std::to_string(std::lround(r.width)) + "x" + std::to_string(std::lround(r.height));
}

} // namespace

std::string keyName(int keyCode) {
    const std::string entry = puffet::PuffetPlaybackRecording::entry(keyCode);
    return entry.empty() ? std::to_string(keyCode) : entry;
}

std::optional<int> keyFromName(const std::string& name) {
    const int code = puffet::PuffetPlaybackRecording::keyCode(name);
    if (code == 0) return std::nullopt;
    return code;
}

LevelSession::LevelSession(const std::string& mapText, Options options)
    : host(runtime, options.imageFolder), _options(std::move(options)) {
    // Effects pick their looks and lengths from the cosmetic stream; a fixed seed makes the settling
    // times, and so the recorded times, the same on every run.
    platform::Random::cosmetic().seed(COSMETIC_SEED);
    zarn::TmxProfile map = zarn::TmxProfile::parse(mapText);
    if (_options.imageFolder.empty()) map.layers.clear();
    host.levelIndex = _options.levelIndex;
    host.play(map, _options.levelName);
}

Outcome LevelSession::start() {
    for (int frame = 0; host.stage->isPlayingIn; ++frame) {
        if (frame > _options.frameLimit) return Outcome::TimedOut;
        runtime.step();
    }
    return settle();
}

Outcome LevelSession::press(int keyCode) {
    host.press(keyCode);
    return settle();
}

bool LevelSession::_characterDying() const {
    return host.stage->cameraTarget && !host.stage->cameraTarget->collidable;
}

bool LevelSession::_quiet() const {
    if (host.stage->paused || puffet::PuffetStage::_pistonsMoving) return false;
    // Key releases, the exit's opening, gravity taps, turns and fades are all timers or tweens.
    if (runtime.timers.size() > idleTimers(*host.stage) || runtime.tweens.size() > 0) return false;
    for (const auto& body : host.stage->dynamicArray)
        if (!body->isDead && (body->vecX() != 0 || body->vecY() != 0 || !body->atRest)) return false;
    return true;
}

Outcome LevelSession::settle() {
    for (int frame = 0; frame <= _options.frameLimit; ++frame) {
        if (!host.records.empty()) return host.records.back().completed ? Outcome::Won : Outcome::Died;
        if (host.restarts > 0 || _characterDying()) return Outcome::Died;
        if (_quiet()) return Outcome::Settled;
        runtime.step();
    }
    return Outcome::TimedOut;
}

std::string LevelSession::describeState() const {
    // Bodies in a canonical order: two equal blocks that swap places leave the same state.
    std::vector<std::string> bodies;
    for (const auto& body : host.stage->objArray) {
        const bool moves = std::find(host.stage->dynamicArray.begin(), host.stage->dynamicArray.end(),
                                     body) != host.stage->dynamicArray.end();
        const bool star = dynamic_cast<puffet::puzzles::Star*>(body.get()) != nullptr;
        const auto* enemy = dynamic_cast<const puffet::PuffetEnemy*>(body.get());
        if (std::string control = controlState(*body); !control.empty()) bodies.push_back(std::move(control));
        // Doors and breakable blocks stand still but can leave the level.
        const bool leaves =
            body->className == "puffet.puzzles.Door" || body->className == "puffet.puzzles.Breakable";
        if (!moves && !star && !enemy && !leaves) continue;
        std::string text = body->className.substr(body->className.rfind('.') + 1);
        // A taken star is far outside the level at a random place: only that it is gone counts.
        if (body->isDead)
            text += " gone";
        else
            text +=
                " " + std::to_string(std::lround(body->x())) + "," + std::to_string(std::lround(body->y()));
        if (enemy) text += " step " + std::to_string(enemy->dirArrayCurrent);
        // A chaser's choice of way waits for the next hard landing.
        if (const auto* chaser = dynamic_cast<const puffet::enemies::Chaser*>(body.get());
            chaser && chaser->dirToMove)
            text += " aims " + keyName(chaser->dirToMove);
        if (!body->collidable) text += " open"; // a gravity-switched block under another gravity
        bodies.push_back(text);
    }
    std::sort(bodies.begin(), bodies.end());
    std::string text;
    for (const auto& body : bodies)
        text += body + "; ";
    for (const auto& body : host.stage->objArray)
        if (body->className == "puffet.puzzles.Exit")
            text += body->collidable ? "exit open; " : "exit shut; ";
    if (host.stage->cameraTarget && host.stage->cameraTarget->hasRef("invincible"))
        text +=
            "invincible for " +
            std::to_string(puffet::PuffetStage::_puffetInvincibleOff - puffet::PuffetStage::_puffetMoves) +
            " moves; ";
    text += "gravity " + keyName(puffet::PuffetKeyController::currentGravity);
    if (puffet::PuffetStage::_maxMoves > 0)
        text += "; moves " + std::to_string(puffet::PuffetStage::_puffetMoves);
    return text;
}

uint64_t LevelSession::stateHash() const {
    return textHash(describeState());
}

} // namespace levelcheck
