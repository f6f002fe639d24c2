#include "puffet/base/PuffetPlayback.h"

#include "platform/Random.h"
#include "platform/Runtime.h"
#include "puffet/Config.h"
#include "puffet/Tracking.h"
#include "puffet/base/PlaybackHost.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetPlaybackLibrary.h"
#include "puffet/levelpacks/QuendleFinal.h"
#include "support/LevelPlayHost.h"
#include "zarn2D/events/EventManager.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace puffet {
namespace {

constexpr int KEY_W = 87, KEY_A = 65, KEY_S = 83, KEY_D = 68, SPACE = 32;
const std::filesystem::path DATA = QUENDLE_DATA_DIR;

// The controller's part in the show, as the game's controller plays it: the level of the pack built
// into a playback stage, Down and S held for half a second, the start card letting the level run 50 ms
// later, and any key going straight to the title. Opening the title tears the stage down.
class ShowHost : public LevelPlayHost, public PlaybackHost {
public:
    explicit ShowHost(platform::Runtime& runtime) : LevelPlayHost(runtime, (DATA / "tilesets").string()) {}
    ~ShowHost() override {
        // The stage's tear-down still asks this host for the menu music.
        if (stage) stage->end();
        stage.reset();
        runtime.keyboard.keyDown.remove(_showKeys);
        Config::isPlayback = false;
    }

    void showPlayback(const std::string& name, const std::string& moves, const std::string& times) override {
        Config::isPlayback = true;
        levelName = name;
        auto show = std::make_shared<PuffetPlayback>(registry, this);
        show->setKeys(moves);
        show->setTimes(times);
        stage = show;
        shownAt = runtime.now();
        problems = show->loadTMX(
            zarn::TmxProfile::parse(readTextFile((DATA / "levels" / (name + ".tmx")).string())));
        container->addChild(show->display);
        PuffetKeyController::tap(40, 500);
        PuffetKeyController::tap(KEY_S, 500);
        runtime.timers.setTimeout(
            50, [show] { show->startLevel(); }, &show->tasks);
        _showKeys = runtime.keyboard.keyDown.add({}, [this](const platform::KeyEvent&) { endPlayback(); });
    }
    void endPlayback() override {
        runtime.keyboard.keyDown.remove(_showKeys);
        _showKeys = 0;
        showMenu("start");
    }
    void playMenuMusic() override { ++menuMusic; }
    void showMenu(const std::string& name) override {
        menus.push_back(name);
        menuTimes.push_back(runtime.now());
        if (const auto shown = std::move(stage)) {
            shown->end();
            shown->removeAllChildren();
        }
    }

    PuffetPlayback* show() const { return dynamic_cast<PuffetPlayback*>(stage.get()); }

    std::vector<std::string> menus;
    std::vector<int64_t> menuTimes;
    int menuMusic = 0;
    int64_t shownAt = 0;

private:
    platform::ListenerId _showKeys = 0;
};

std::vector<PuffetPlaybackRecording> builtRecordings() {
    PuffetPlaybackLibrary::load(DATA / "playback", levelpacks::QuendleFinal::pack());
    return PuffetPlaybackLibrary::playbacks;
}

// Every built recording plays itself inside the show: each entry on the first frame the level clock
// passes one and a half times its recorded time (later only while a turn holds the stage), through the
// key router's table and broadcast, logged as in play. A run that fits the show wins its level, and the
// play-out returns to the title with nothing recorded for the level.
TEST(PuffetPlayback, EveryBuiltRecordingReplaysAtOneAndAHalfTimesItsTimesToTheWin) {
    const auto recordings = builtRecordings();
    ASSERT_FALSE(recordings.empty()) << "no recordings in " << (DATA / "playback");
    int wins = 0;
    for (const PuffetPlaybackRecording& recording : recordings) {
        SCOPED_TRACE(recording.name);
        platform::Runtime runtime;
        ShowHost host(runtime);
        host.showPlayback(recording.name, recording.moves, recording.times);
        ASSERT_TRUE(host.problems.empty());
        PuffetPlayback& show = *host.show();
        const auto entries = PuffetPlaybackRecording::split(recording.moves);
        const auto times = PuffetPlaybackRecording::split(recording.times);
        ASSERT_EQ(show.keysArr, entries);
        ASSERT_EQ(show.timesArr, times);

        bool heldBack = false; // a turn paused the stage on the frame before
        int64_t lastEntryAt = 0;
        while (host.stage && !show.won() && runtime.now() - host.shownAt < 20000) {
            const size_t before = show.currentKey;
            const bool pausedBefore = show.paused;
            const uint32_t clockBefore = host.timekeeper().getLevelSeconds();
            runtime.step();
            if (show.currentKey == before) {
                heldBack = pausedBefore;
                continue;
            }
            ASSERT_EQ(show.currentKey, before + 1) << "two entries in one frame";
            lastEntryAt = runtime.now();
            const double due = 1.5 * std::stod(times[before]);
            EXPECT_GT(host.timekeeper().getLevelSeconds(), due) << "entry " << before;
            if (!heldBack && !pausedBefore) {
                EXPECT_LE(clockBefore, due) << "entry " << before << " came late";
            }
            const int key = PuffetPlaybackRecording::keyCode(entries[before]);
            if (key == KEY_W || key == KEY_A || key == KEY_S || key == KEY_D) {
                EXPECT_EQ(PuffetKeyController::currentGravity, key);
            }
            heldBack = false;
        }
        // A win needs the last slide and two seconds at rest in the exit after the last entry.
        const bool winStillComing = show.currentKey == entries.size() && runtime.now() - lastEntryAt < 3000;
        if (!show.won() && (show.currentKey < entries.size() || winStillComing)) {
            // The show lasts 20 s, so a long run is cut off after the entries that fit, played in order.
            std::string played;
            for (size_t i = 0; i < show.currentKey; ++i)
                played += entries[i] + ",";
            EXPECT_EQ(Tracking::keyLog, played);
            continue;
        }
        ++wins;
        ASSERT_TRUE(host.stage && show.won()) << "not won after " << Tracking::keyLog;
        EXPECT_EQ(Tracking::keyLog, recording.moves + ",");
        EXPECT_TRUE(host.records.empty());
        EXPECT_TRUE(host.achievements.empty());
        EXPECT_TRUE(host.uploads.empty());

        const int64_t won = runtime.now();
        runtime.advance(3000);
        EXPECT_EQ(host.menus, std::vector<std::string>{"start"});
        ASSERT_EQ(host.menuTimes.size(), 1u);
        EXPECT_NEAR(double(host.menuTimes.front() - won), 2600, 34);
        EXPECT_EQ(host.stage, nullptr);
        EXPECT_GE(host.menuMusic, 1);
    }
    EXPECT_GT(wins, 0) << "no recording is short enough to be won inside the show";
}

// The first recording whose first turn is A: the stage's turn response turns the level container to the
// letter's angle and counts the turn, while a "keyPress" of a turn key from anywhere else turns nothing.
TEST(PuffetPlayback, OnlyTheRecordedEntriesTurnTheWorld) {
    const auto recordings = builtRecordings();
    const auto withTurn = std::find_if(recordings.begin(), recordings.end(), [](const auto& recording) {
        for (const std::string& entry : PuffetPlaybackRecording::split(recording.moves))
            if (entry == "A" || entry == "D" || entry == "W" || entry == "S") return entry == "A";
        return false;
    });
    ASSERT_NE(withTurn, recordings.end());
    platform::Runtime runtime;
    ShowHost host(runtime);
    host.showPlayback(withTurn->name, withTurn->moves, withTurn->times);
    PuffetPlayback& show = *host.show();
    const auto entries = PuffetPlaybackRecording::split(withTurn->moves);
    const size_t turn = size_t(std::find(entries.begin(), entries.end(), "A") - entries.begin());

    // Before the first entry is due, a turn key's press on the bus turns nothing.
    ASSERT_TRUE(stepUntil(
        runtime, [&] { return !show.isPlayingIn; }, 10000));
    ASSERT_EQ(show.currentKey, 0u);
    zarn::BroadcastEvent press;
    press.keyCode = KEY_D;
    zarn::EventManager::broadcast(nullptr, "keyPress", press);
    runtime.advance(300);
    EXPECT_EQ(show.currentKey, 0u);
    EXPECT_DOUBLE_EQ(host.container->rotation, 0);
    EXPECT_EQ(Tracking::turnsThisLevel, 0);

    ASSERT_TRUE(stepUntil(
        runtime, [&] { return show.currentKey > turn; }, 10000));
    EXPECT_EQ(PuffetKeyController::currentGravity, KEY_A);
    runtime.advance(600);
    EXPECT_DOUBLE_EQ(host.container->rotation, -90);
    EXPECT_EQ(Tracking::turnsThisLevel, 1);
}

// A recording that cannot finish inside the show: its times stretched far beyond 20 s.
PuffetPlaybackRecording slowRecording() {
    const PuffetPlaybackRecording recording = builtRecordings().front();
    std::string times;
    for (const std::string& time : PuffetPlaybackRecording::split(recording.times))
        times += (times.empty() ? "" : ",") + std::to_string(std::stol(time) * 20);
    return {recording.name, recording.moves, times};
}

TEST(PuffetPlayback, AKeyEndsTheShowAtOnceAndNothingReopensTheTitleLater) {
    const PuffetPlaybackRecording recording = slowRecording();
    platform::Runtime runtime;
    ShowHost host(runtime);
    host.showPlayback(recording.name, recording.moves, recording.times);
    runtime.advance(8000);
    ASSERT_NE(host.stage, nullptr);
    EXPECT_FALSE(host.stage->isPlayingIn);

    runtime.injectKeyDown(SPACE);
    runtime.step();
    EXPECT_EQ(host.menus, std::vector<std::string>{"start"});
    EXPECT_EQ(host.stage, nullptr);
    // The show's timer and key listener went with it: neither its end nor a key on the title comes back.
    runtime.injectKeyUp(SPACE);
    runtime.advance(20000);
    runtime.injectKeyDown(SPACE);
    runtime.step();
    EXPECT_EQ(host.menus, std::vector<std::string>{"start"});
}

TEST(PuffetPlayback, TheShowPlaysOutAfterTwentySecondsIntoTheTitle) {
    const PuffetPlaybackRecording recording = slowRecording();
    platform::Runtime runtime;
    ShowHost host(runtime);
    host.showPlayback(recording.name, recording.moves, recording.times);
    runtime.advance(20000 + 2500);
    ASSERT_NE(host.stage, nullptr);
    EXPECT_TRUE(host.menus.empty());
    EXPECT_LT(host.container->alpha, 1);

    runtime.advance(200);
    EXPECT_EQ(host.menus, std::vector<std::string>{"start"});
    EXPECT_NEAR(double(host.menuTimes.front() - host.shownAt), 20000 + 2600, 34);
    EXPECT_EQ(host.stage, nullptr);
    EXPECT_GE(host.menuMusic, 1);
    // The next key belongs to the title screen, not to the ended show.
    runtime.injectKeyDown(SPACE);
    runtime.step();
    EXPECT_EQ(host.menus.size(), 1u);
}

// The show's journal of the controller: which run the library asked it to show.
struct PickHost : PlaybackHost {
    std::vector<std::string> shown;
    void showPlayback(const std::string& name, const std::string& moves, const std::string& times) override {
        shown.push_back(name + " " + moves + " " + times);
    }
    void endPlayback() override {}
    void playMenuMusic() override {}
};

class PlaybackLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per case: ctest runs the cases side by side.
        folder = std::filesystem::path(QUENDLE_TEST_BINARY_DIR) /
                 ("playback_library_" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { PuffetPlaybackLibrary::playbacks.clear(); }
    void write(const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; }

    std::filesystem::path folder;
};

TEST_F(PlaybackLibraryTest, ThePickListHoldsTheReadableRecordingsOfThePacksLevels) {
    write("world1_level02.txt", "name: world1_level02\nmoves: UP,A\ntimes: 1500,2000\n");
    write("world1_level01.txt", "name: world1_level01\nmoves: RIGHT\ntimes: 1400\n");
    write("elsewhere.txt", "name: Underbear\nmoves: UP\ntimes: 900\n");
    write("broken.txt", "name: world1_level03\nmoves: UP,UP\ntimes: 900\n");
    write("notes.md", "name: world1_level04\nmoves: UP\ntimes: 900\n");
    PuffetPlaybackLibrary::load(folder, levelpacks::QuendleFinal::pack());
    ASSERT_EQ(PuffetPlaybackLibrary::playbacks.size(), 2u);
    EXPECT_EQ(PuffetPlaybackLibrary::playbacks[0].name, "world1_level01");
    EXPECT_EQ(PuffetPlaybackLibrary::playbacks[1].name, "world1_level02");
    EXPECT_EQ(PuffetPlaybackLibrary::playbacks[1].moves, "UP,A");
    EXPECT_EQ(PuffetPlaybackLibrary::playbacks[1].times, "1500,2000");
}

TEST_F(PlaybackLibraryTest, PicksUniformlyFromTheCosmeticStreamAndLeavesGameplayAlone) {
    for (const char* level : {"world1_level01", "world1_level02", "world1_level03"})
        write(std::string(level) + ".txt", std::string("name: ") + level + "\nmoves: UP\ntimes: 1000\n");
    PuffetPlaybackLibrary::load(folder, levelpacks::QuendleFinal::pack());
    ASSERT_EQ(PuffetPlaybackLibrary::playbacks.size(), 3u);

    platform::Random::gameplay().seed(7);
    const uint64_t gameplayNext = platform::Random(7).nextU64();
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        platform::Random::cosmetic().seed(seed);
        const auto expected = size_t(platform::Random(seed).next() * 3);
        PickHost host;
        PuffetPlaybackLibrary::doRandomPlayback(host);
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_EQ(host.shown.front(), PuffetPlaybackLibrary::playbacks[expected].name + " UP 1000") << seed;
    }
    EXPECT_EQ(platform::Random::gameplay().nextU64(), gameplayNext);

    // With one recording every show is that one; with none there is no show.
    PuffetPlaybackLibrary::playbacks.erase(PuffetPlaybackLibrary::playbacks.begin() + 1,
                                           PuffetPlaybackLibrary::playbacks.end());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PuffetPlaybackLibrary::getRandomPlayback()->name, "world1_level01");
    PuffetPlaybackLibrary::playbacks.clear();
    EXPECT_EQ(PuffetPlaybackLibrary::getRandomPlayback(), nullptr);
}

TEST(PuffetPlaybackRecording, ReadsTheCheckersTextAndRefusesWhatCannotBePlayed) {
    const auto read = PuffetPlaybackRecording::parse(
        "times: 1200,2450,3100\r\nname: world1_level01\n\nmoves: RIGHT,UP,W\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "world1_level01");
    EXPECT_EQ(read->moves, "RIGHT,UP,W");
    EXPECT_EQ(read->times, "1200,2450,3100");
    EXPECT_TRUE(PuffetPlaybackRecording::parse("name: empty\nmoves: \ntimes: \n"));

    const char* refused[] = {
        "name: x\nmoves: UP,UP\ntimes: 100\n",           // a time is missing
        "name: x\nmoves: HOP\ntimes: 100\n",             // no such entry
        "name: x\nmoves: UP,DOWN\ntimes: 200,100\n",     // times go back
        "name: x\nmoves: UP\ntimes: soon\n",             // not a number
        "moves: UP\ntimes: 100\n",                       // no name
        "name: x\nname: y\nmoves: UP\ntimes: 100\n",     // twice
        "name: x\nmoves: UP\ntimes: 100\nspeed: fast\n", // an unknown line
        "",
    };
    for (const char* text : refused)
        EXPECT_FALSE(PuffetPlaybackRecording::parse(text)) << text;

    EXPECT_EQ(PuffetPlaybackRecording::split("UP,,A,"), (std::vector<std::string>{"UP", "A"}));
    const std::pair<const char*, int> keys[] = {{"LEFT", 37}, {"UP", 38}, {"RIGHT", 39}, {"DOWN", 40},
                                                {"A", 65},    {"D", 68},  {"S", 83},     {"W", 87},
                                                {"up", 0},    {"", 0}};
    for (const auto& [entry, code] : keys) {
        EXPECT_EQ(PuffetPlaybackRecording::keyCode(entry), code) << entry;
        if (code != 0) EXPECT_EQ(PuffetPlaybackRecording::entry(code), entry);
    }
    EXPECT_EQ(PuffetPlaybackRecording::entry(32), "");
}

} // namespace
} // namespace puffet
