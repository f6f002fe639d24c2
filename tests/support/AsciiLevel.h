#pragma once

#include "platform/Runtime.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/players/Player.h"
#include "support/AsciiMap.h"
#include "support/LevelPlayHost.h"
#include "zarn2D/events/EventManager.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace puffet::test {

// What the characters of a drawn level stand for, with the legend of the test added.
inline std::map<char, std::string> asciiLegend(std::map<char, std::string> more = {}) {
    std::map<char, std::string> legend = {
        {'#', "puffet.blocks.Wall"},
        {'P', "puffet.players.Player"},
        {'B', "puffet.blocks.FourDir"},
        {'*', "puffet.puzzles.Star"},
    };
    legend.merge(more);
    return legend;
}

// A level drawn in characters, built and started headless through the test controller.
struct AsciiLevel {
    explicit AsciiLevel(const std::vector<std::string>& rows, std::map<char, std::string> legend = {},
                        const std::string& name = "ascii_fixture") {
        host.play(asciiMap(rows, asciiLegend(std::move(legend))), name);
        // The start's held arrow is let go, so each test holds only what it means to.
        PuffetKeyController::reset();
    }

    PuffetStage& stage() { return *host.stage; }
    players::Player* player() { return dynamic_cast<players::Player*>(host.stage->cameraTarget.get()); }

    // The bodies of a class, in the order they were built.
    template <class T = zarn::ZarnObj> std::vector<T*> all(const std::string& className) {
        std::vector<T*> found;
        for (const auto& body : host.stage->objArray)
            if (body->className == className)
                if (auto* typed = dynamic_cast<T*>(body.get())) found.push_back(typed);
        std::sort(found.begin(), found.end(), [](const T* a, const T* b) { return a->id < b->id; });
        return found;
    }
    template <class T = zarn::ZarnObj> T* first(const std::string& className) {
        const auto found = all<T>(className);
        return found.empty() ? nullptr : found.front();
    }
    // The first body of a class, kept alive after it leaves the level.
    template <class T = zarn::ZarnObj> std::shared_ptr<T> hold(const std::string& className) {
        const T* first = this->first<T>(className);
        for (const auto& body : host.stage->objArray)
            if (body.get() == first) return std::dynamic_pointer_cast<T>(body);
        return nullptr;
    }

    // What the character's hard landing sends.
    static void playerHit() { zarn::EventManager::broadcast(nullptr, "playerhit"); }

    bool stepUntil(const std::function<bool()>& condition, int64_t limitMs = 5000) {
        return ::stepUntil(runtime, condition, limitMs);
    }
    // Steps through the play-in, after which the level takes keys.
    bool playIn() {
        return stepUntil([&] { return !host.stage->isPlayingIn; });
    }

    platform::Runtime runtime;
    LevelPlayHost host{runtime, std::string(QUENDLE_FIXTURE_DIR) + "/levels/tiles"};
};

// Through the play-in and a second more, so everything placed at the start has come to rest.
inline void started(AsciiLevel& level) {
    ASSERT_TRUE(level.playIn());
    level.runtime.advance(1000);
}

// A turn key, then the turn and what it sets moving.
inline void turn(AsciiLevel& level, int key) {
    level.host.press(key);
    level.runtime.advance(1500);
}

} // namespace puffet::test
