/*
 * Stands in for the controller when a screen is tested on its own. Position, game and return
 * screen are plain values that the setters really change, so a screen reads back what it set.
 * Loading, logging and window requests only append a line to the journal, and a test compares
 * those lines in order. Time comes from the clock member, which the timekeeper is built on.
 */
#pragma once

#include "platform/FrameClock.h"
#include "puffet/Timekeeper.h"
#include "puffet/base/MenuHost.h"
#include "zarn2D/LevelPack.h"

#include <string>
#include <vector>

// The central controller as the screens see it: the current position to set and read, and a journal
// of what the screens asked for.
class FakeMenuHost : public puffet::MenuHost {
public:
    std::vector<std::string> calls;
    int music = 1;
    std::string returnTo = "browser";
    // A borrowed pointer: the test has to keep the pack alive while a screen may use it.
    const zarn::LevelPack* game = nullptr;
    int world = 0, level = 0;

    void showMenu(const std::string& name) override { calls.push_back("showMenu " + name); }
    void escapeKey() override { calls.push_back("escapeKey"); }
    void exitToDesktop() override { calls.push_back("exitToDesktop"); }
    int musicNum() const override { return music; }
    void setReturnToScreen(const std::string& screen) override { returnTo = screen; }
    const zarn::LevelPack* currentGame() const override { return game; }
    void setCurrentGame(const zarn::LevelPack* pack) override { game = pack; }
    int currentWorld() const override { return world; }
    void setCurrentWorld(int w) override { world = w; }
    void setCurrentLevel(int l) override { level = l; }
    // Records "loadLevel 1 2" for world 1, level 2. The pack is left out, and world and level keep
    // their values, as only the setters move them.
    void loadLevel(const zarn::LevelPack*, int w, int l) override {
        calls.push_back("loadLevel " + std::to_string(w) + " " + std::to_string(l));
    }
    void prepareLevel(const zarn::LevelPack*, int w, int l) override {
        calls.push_back("prepareLevel " + std::to_string(w) + " " + std::to_string(l));
    }
    void log_beginGame() override { calls.push_back("log_beginGame"); }
    void doRandomPlayback() override { calls.push_back("doRandomPlayback"); }
    void log_endGame(bool completed, const std::string& text, const std::string& clockText, int moves,
                     int turns) override {
        calls.push_back("log_endGame " + std::string(completed ? "true" : "false") + " " + text + " " +
                        clockText + " " + std::to_string(moves) + " " + std::to_string(turns));
    }
    puffet::Timekeeper& timekeeper() override { return keeper; }
    void goFullScreen() override { calls.push_back("goFullScreen"); }
    void goWindowed() override { calls.push_back("goWindowed"); }

    platform::FrameClock clock; // the game clock the screens read, moved by the test
    // Must stay declared after clock: members are initialised in order of declaration, and the
    // keeper takes the clock in its constructor.
    puffet::Timekeeper keeper{clock};
};
