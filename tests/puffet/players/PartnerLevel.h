#pragma once

#include "platform/Runtime.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/StageClasses.h"
#include "puffet/players/Player.h"
#include "puffet/players/PlayerReversed.h"
#include "support/AsciiMap.h"
#include "support/LevelPlayHost.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace puffet::test {

constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
constexpr double T = 32;

const std::map<char, std::string> LEGEND = {
    {'#', "puffet.blocks.Wall"},  {'P', "puffet.players.Player"}, {'R', "puffet.players.PlayerReversed"},
    {'*', "puffet.puzzles.Star"}, {'E', "puffet.puzzles.Exit"},   {'x', "puffet.blocks.SpikesUp"}};

// Levels built on the stage class of that qualified name, as the map tool builds them.
inline LevelPlayHost::StageMaker stageNamed(const std::string& qualifiedName) {
    return [qualifiedName](const LevelObjectRegistry& registry) {
        return std::dynamic_pointer_cast<PuffetStage>(StageClasses::make(qualifiedName, registry));
    };
}

// A level with the character and one partner, built headless and played in.
struct PartnerLevel {
    PartnerLevel(const std::vector<std::string>& rows, int levelIndex = 0,
                 const LevelPlayHost::StageMaker& makeStage = {}) {
        host.levelIndex = levelIndex;
        host.play(asciiMap(rows, LEGEND), "partner_fixture", makeStage);
        PuffetKeyController::reset();
        playedIn = stepUntil(runtime, [&] { return !host.stage->isPlayingIn; });
        runtime.advance(1000);
        character = dynamic_cast<players::Player*>(host.stage->cameraTarget.get());
        for (const auto& body : host.stage->objArray)
            if (auto found = std::dynamic_pointer_cast<players::PlayerReversed>(body)) partner = found;
    }
    // The keys held for one frame.
    void hold(std::initializer_list<int> keys) {
        for (int key : keys)
            PuffetKeyController::_keyDown(key);
        runtime.step();
        for (int key : keys)
            PuffetKeyController::_keyUp(key);
    }
    bool stillAll() const {
        for (const auto& body : host.stage->dynamicArray)
            if (!body->isDead && (body->vecX() != 0 || body->vecY() != 0)) return false;
        return true;
    }
    // Until nothing moves, and past the gravity re-tap of the last landing, which lets every key go.
    bool settle() {
        runtime.step();
        const bool still = stepUntil(runtime, [&] { return stillAll(); });
        runtime.advance(100);
        return still;
    }

    platform::Runtime runtime;
    LevelPlayHost host{runtime, ""};
    bool playedIn = false;
    players::Player* character = nullptr;
    std::shared_ptr<players::PlayerReversed> partner;
};

} // namespace puffet::test
