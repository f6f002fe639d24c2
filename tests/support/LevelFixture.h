#pragma once

#include "FixtureFile.h"
#include "platform/Runtime.h"
#include "puffet/LevelObjectCatalogue.h"
#include "puffet/LevelObjectRegistry.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/events/EventManager.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace puffet::testing {

// A level stage on a headless runtime with every built level-object class, and no central controller:
// the world turns at once on a gravity key. Build it from a fixture map or body by body, run it,
// and read it back as a grid of one letter per tile.
class LevelFixture {
public:
    LevelFixture() {
        PuffetKeyController::reset();
        PuffetKeyController::core = nullptr;
        LevelObjectCatalogue::fill(registry);
        stage = std::make_unique<PuffetStage>(registry);
    }
    ~LevelFixture() {
        stage->end();
        stage.reset();
        zarn::EventManager::clear();
        PuffetKeyController::reset();
    }

    // tests/fixtures/levels/<name>.tmx
    void load(const std::string& name) {
        problems = stage->loadTMX(zarn::TmxProfile::parse(readFixtureFile("levels/" + name + ".tmx")));
    }
    // A body by type name at (x, y) tiles; the level's bounds cover every body added.
    std::shared_ptr<zarn::ZarnObj> add(const std::string& typeName, int x, int y, int w = 1, int h = 1) {
        auto body = stage->defineBlock(typeName, x, y, w, h);
        stage->bounds.width = std::max(stage->bounds.width, (x + w + 1.0) * PuffetStage::_tileWidth);
        stage->bounds.height = std::max(stage->bounds.height, (y + h + 1.0) * PuffetStage::_tileHeight);
        return body;
    }
    // Lets the level run, as the level-start card does.
    void start() {
        stage->startLevel();
        stage->resume(PuffetStage::PauseReason::Start);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            runtime.step();
    }
    // Steps until every dynamic body has been at rest for a while (at most `limit` steps).
    void settle(int limit = 600) {
        int quiet = 0;
        for (int i = 0; i < limit && quiet < 10; ++i) {
            runtime.step();
            bool still = true;
            for (const auto& body : stage->dynamicArray)
                if (!body->isDead && !body->atRest) still = false;
            quiet = still ? quiet + 1 : 0;
        }
    }
    // A key pressed for one step and released, through the key router.
    void press(int keyCode) {
        PuffetKeyController::_keyDown(keyCode);
        runtime.step();
        PuffetKeyController::_keyUp(keyCode);
    }

    // One letter per tile of the level: the letter of the body covering it ('~' for a body off the tile
    // grid, '.' for an empty tile).
    std::vector<std::string> grid() const { return gridOf(*stage); }
    static std::vector<std::string> gridOf(const zarn::ZarnStage& stage) {
        const double t = PuffetStage::_tileWidth;
        const int w = int(stage.bounds.width / t), h = int(stage.bounds.height / t);
        std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
        for (const auto& body : stage.objArray) {
            if (body->isDead || !body->display->visible) continue;
            const auto& r = body->rect();
            const bool onGrid = std::fmod(r.x, t) == 0 && std::fmod(r.y, t) == 0;
            const char letter = onGrid ? letterOf(*body) : '~';
            for (int j = int(r.y / t); j < int((r.y + r.height) / t); ++j)
                for (int i = int(r.x / t); i < int((r.x + r.width) / t); ++i)
                    if (j >= 0 && j < h && i >= 0 && i < w) rows[size_t(j)][size_t(i)] = letter;
        }
        return rows;
    }

    static char letterOf(const zarn::ZarnObj& body) {
        static const std::map<std::string, char> LETTERS{
            {"puffet.blocks.Wall", '#'},
            {"puffet.blocks.FourDir", 'B'},
            {"puffet.players.Puffet", 'P'},
            {"puffet.players.Vaviz", 'P'},
            {"puffet.blocks.OneWayDown", 'v'},
            {"puffet.blocks.OneWayUp", '^'},
            {"puffet.blocks.OneWayLeft", '<'},
            {"puffet.blocks.OneWayRight", '>'},
            {"puffet.puzzles.NoBlockField", 'n'},
            {"puffet.puzzles.PuffetOnly", 'p'},
            {"puffet.puzzles.VavizOnly", 'z'},
            {"puffet.blocks.Spikes", 'x'},
            {"puffet.puzzles.Star", '*'},
            {"puffet.puzzles.Exit", 'E'},
            {"puffet.blocks.Ud", 'U'},
            {"puffet.blocks.Lr", 'L'},
            {"puffet.blocks.FourDirReversed", 'R'},
        };
        const auto found = LETTERS.find(body.className);
        return found == LETTERS.end() ? '?' : found->second;
    }

    platform::Runtime runtime;
    LevelObjectRegistry registry;
    std::unique_ptr<PuffetStage> stage;
    std::vector<std::string> problems;
};

// Grids of letters compared; a failure prints both side by side, the one got first.
inline ::testing::AssertionResult sameGrid(const std::vector<std::string>& actual,
                                           const std::vector<std::string>& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "got, expected:\n";
    for (size_t row = 0; row < std::max(actual.size(), expected.size()); ++row)
        failure << (row < actual.size() ? actual[row] : "") << "   "
                << (row < expected.size() ? expected[row] : "") << "\n";
    return failure;
}

} // namespace puffet::testing
