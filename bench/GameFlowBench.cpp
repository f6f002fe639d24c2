// The whole game headless: a cold start to the title screen (content read, controller built, logos
// played to the title), a screen change, one frame on the title, the step from the intro into level 1,
// building the largest built-in level, and one frame in it while it is still and while it turns. A
// frame is a step and its drawing, into one software renderer kept for the whole run as the game's
// window keeps its own.
#include "../tests/platform/TempFolder.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "puffet/Main.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/cutscenes/Cutscene.h"
#include "puffet/menus/Start.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/events/EventManager.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A game in a fresh save store, its runtime's clock at zero.
struct Game {
    Game() {
        platform::StorageFolder::setOverride(saves.path);
        game = std::make_shared<puffet::Main>(runtime);
        runtime.stage->addChild(game);
        game->start();
    }
    ~Game() {
        runtime.stage->removeChild(*game);
        game.reset();
        zarn::EventManager::clear();
        platform::StorageFolder::setOverride({});
    }
    // Steps until the title screen is shown (the logos take six seconds of the frame clock).
    void toTitle() {
        while (!dynamic_cast<puffet::menus::Start*>(game->menu.get()))
            runtime.step();
    }
    // As the full-screen window shows the game at 1920 x 1080: a renderer of that size, the stage scaled.
    void fullScreen() {
        constexpr int WIDTH = 1920, HEIGHT = 1080;
        runtime.setWindowSize(WIDTH, HEIGHT);
        renderer = platform::Renderer::createOffscreen(WIDTH, HEIGHT);
        const double scale = double(WIDTH) / runtime.stageWidth();
        view = platform::Matrix().scale(scale, scale);
    }
    void draw() { renderer->render(*runtime.stage, 0xFF000000 | runtime.backgroundColor, view); }
    void frame() {
        runtime.step();
        draw();
    }
    // What the renderer did per frame since `before`, and what its textures hold, as counters.
    void count(benchmark::State& state, const platform::Renderer::Stats& before) const {
        const platform::Renderer::Stats& now = renderer->stats();
        const auto perFrame = [&](int later, int earlier) {
            return benchmark::Counter(double(later - earlier), benchmark::Counter::kAvgIterations);
        };
        state.counters["uploads"] = perFrame(now.textureUploads, before.textureUploads);
        state.counters["offscreen"] = perFrame(now.offscreenRenders, before.offscreenRenders);
        state.counters["composed"] = perFrame(now.compositions, before.compositions);
        state.counters["textureMiB"] = double(renderer->textureBytes()) / (1 << 20); // after the last frame
        state.counters["mended"] = perFrame(now.mendedFrames, before.mendedFrames);
    }
    // The process's resident memory, MiB, as a counter (headless: no window surface, no X libraries).
    static void countResident(benchmark::State& state) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                state.counters["residentMiB"] = std::stod(line.substr(6)) / 1024;
    }
    void frames(int64_t ms) {
        for (const int64_t end = runtime.now() + ms; runtime.now() < end;)
            frame();
    }

    TempFolder saves;
    platform::Runtime runtime;
    std::shared_ptr<puffet::Main> game;
    std::unique_ptr<platform::Renderer> renderer =
        platform::Renderer::createOffscreen(runtime.stageWidth(), runtime.stageHeight());
    platform::Matrix view; // the stage to the renderer's pixels
};

void BM_ColdStartToTitle(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        game.toTitle();
    }
}
BENCHMARK(BM_ColdStartToTitle)->Unit(benchmark::kMillisecond);

// From the title to the world menu and back, each screen built while the other plays out.
void BM_ScreenChange(benchmark::State& state) {
    Game game;
    game.toTitle();
    bool toWorld = true;
    for (auto _ : state) {
        game.game->showMenu(toWorld ? "world" : "start");
        toWorld = !toWorld;
    }
}
BENCHMARK(BM_ScreenChange)->Unit(benchmark::kMillisecond);

void BM_TitleFrame(benchmark::State& state) {
    Game game;
    game.toTitle();
    game.frames(2000); // the title has settled
    const platform::Renderer::Stats before = game.renderer->stats();
    for (auto _ : state)
        game.frame();
    game.count(state, before);
    Game::countResident(state);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// Frames of the title in the full-screen window at 1920 x 1080 while the logo's letters turn: the title
// clip whose letters all sway, every frame a new moment of its two seconds of swaying.
void BM_TitleTurningLetters(benchmark::State& state) {
    Game game;
    constexpr int SWAYING_CLIP = 2, SWAY_FRAMES = 120;
    constexpr double SWAY_FROM = 2.0;
    game.fullScreen();
    game.toTitle();
    while (game.game->musicNum() != SWAYING_CLIP)
        game.game->resetMenuMusic();
    game.game->showMenu("start");
    game.frames(3000); // the title has settled
    auto* title = dynamic_cast<puffet::menus::Start*>(game.game->menu.get());
    if (!title || !title->logoMC) {
        state.SkipWithError("no title clip");
        return;
    }
    title->logoMC->stop();
    const platform::Renderer::Stats before = game.renderer->stats();
    int frame = 0;
    for (auto _ : state) {
        title->logoMC->gotoTime(SWAY_FROM + double(frame++ % SWAY_FRAMES) / 60);
        game.frame();
    }
    game.count(state, before);
    state.counters["turned"] =
        benchmark::Counter(double(game.renderer->stats().turnedImages - before.turnedImages),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TitleTurningLetters)->Unit(benchmark::kMicrosecond);

// The step that leaves the intro for level 1 as a new player meets it: a fresh game, its intro drawn
// through every "next" to the last, then the one step that frees the intro and builds the level.
void BM_IntroToFirstLevel(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        game.toTitle();
        game.game->showMenu("intro");
        auto* intro = dynamic_cast<puffet::cutscenes::Cutscene*>(game.game->menu.get());
        game.frames(2000);
        for (int next = 0; next < 5; ++next) {
            intro->showFrame(intro->currentIntroFrame);
            game.frames(600);
        }
        intro->showFrame(intro->currentIntroFrame); // the last: level 1 follows on the next step
        const auto start = std::chrono::steady_clock::now();
        while (!game.game->level)
            game.runtime.step();
        const std::chrono::duration<double> built = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(built.count());
        game.frame();
        puffet::Assets::background = nullptr; // as a new process has it: the next game decides it again
    }
}
BENCHMARK(BM_IntroToFirstLevel)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The frame of the title's Play press on a first play, as the full-screen window shows it at 1920 x 1080:
// the step that leaves the title for the intro, and its drawing. The title is shown again and left to
// settle before each press (a few presses: each settling takes three seconds of frames); the counters
// split the frame's time.
void BM_PlayPress(benchmark::State& state) {
    Game game;
    constexpr int SPACE = 32;
    game.fullScreen();
    game.toTitle();
    using Clock = std::chrono::steady_clock;
    Clock::duration stepping{}, drawing{};
    for (auto _ : state) {
        state.PauseTiming();
        game.game->showMenu("start");
        game.frames(3000);
        game.runtime.injectKeyDown(SPACE);
        game.runtime.injectKeyUp(SPACE);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        game.runtime.step();
        const Clock::time_point stepped = Clock::now();
        game.draw();
        const Clock::time_point drawn = Clock::now();
        stepping += stepped - start;
        drawing += drawn - stepped;
    }
    const auto perPress = [&](Clock::duration total) {
        return benchmark::Counter(std::chrono::duration<double, std::milli>(total).count(),
                                  benchmark::Counter::kAvgIterations);
    };
    state.counters["stepMs"] = perPress(stepping);
    state.counters["drawMs"] = perPress(drawing);
}
BENCHMARK(BM_PlayPress)->Iterations(20)->Unit(benchmark::kMillisecond);

// The level of world 1 with the most tiles among those the data folder holds.
int largestLevel(const zarn::LevelPack& pack) {
    int best = 0;
    size_t bestArea = 0;
    const auto& levels = pack.worlds().front().levels;
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto map = pack.document(levels[i]);
        if (!map) continue;
        const zarn::TmxProfile profile = zarn::TmxProfile::parse(*map);
        const size_t area = size_t(profile.width) * size_t(profile.height);
        if (area > bestArea) best = int(i), bestArea = area;
    }
    return best;
}

// The level shown from its map: the previous level's picture, the art, the bodies, the start card.
void BM_LargestLevelBuild(benchmark::State& state) {
    Game game;
    game.frames(200);
    const zarn::LevelPack& pack = *puffet::Config::games.front();
    const int index = largestLevel(pack);
    for (auto _ : state)
        game.game->loadLevel(&pack, 0, index);
    state.counters["level"] = index + 1;
}
BENCHMARK(BM_LargestLevelBuild)->Unit(benchmark::kMillisecond);

// The largest level, played in; started with the frames of the start card and the play-in drawn.
struct LargestLevel : Game {
    LargestLevel() {
        frames(200);
        const zarn::LevelPack& pack = *puffet::Config::games.front();
        index = largestLevel(pack);
        game->loadLevel(&pack, 0, index);
        frames(4000);
    }
    int index = 0;
};

void BM_LargestLevelFrame(benchmark::State& state) {
    LargestLevel level;
    const platform::Renderer::Stats before = level.renderer->stats();
    for (auto _ : state)
        level.frame();
    state.counters["level"] = level.index + 1;
    level.count(state, before);
    Game::countResident(state);
}
BENCHMARK(BM_LargestLevelFrame)->Unit(benchmark::kMicrosecond);

// Frames of quarter turns, one after another, left and right in turn: every frame measured turns.
void BM_LargestLevelTurningFrame(benchmark::State& state) {
    LargestLevel level;
    const int turnFrames = int(std::floor(puffet::Config::rotationSpeed * 60));
    int frame = 0;
    bool left = true;
    const platform::Renderer::Stats before = level.renderer->stats();
    for (auto _ : state) {
        if (frame % turnFrames == 0) {
            state.PauseTiming();
            const int key = left ? puffet::Config::gameKey_A : puffet::Config::gameKey_S;
            left = !left;
            level.runtime.injectKeyDown(key);
            level.runtime.injectKeyUp(key);
            state.ResumeTiming();
        }
        ++frame;
        level.frame();
    }
    state.counters["level"] = level.index + 1;
    level.count(state, before);
}
BENCHMARK(BM_LargestLevelTurningFrame)->Unit(benchmark::kMicrosecond);

} // namespace
