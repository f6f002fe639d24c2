/*
 * Lets a test of key routing set the controller's state by hand and then compare the recorded
 * calls, in order, with the strings it expects. The operations only write to the journal:
 * showMenu(), for instance, leaves the menu flag as it was, so a test that needs the new state has
 * to set it itself.
 */
#pragma once

#include "puffet/base/KeyRoutingHost.h"

#include <string>
#include <vector>

// The central controller as the key router sees it: routing state to set, and a journal of the
// operations the hot keys ran.
class FakeKeyRoutingHost : public puffet::KeyRoutingHost {
public:
    bool menu = false, stage = false, paused = false, playingIn = false;
    double cameraScale = 1;
    std::vector<std::string> calls;

    bool menuTakesKeys() const override { return menu; }
    bool hasLevelStage() const override { return stage; }
    // Paused and playing in count only together with a stage, so setting paused alone still
    // answers false.
    bool levelStagePaused() const override { return stage && paused; }
    bool levelStagePlayingIn() const override { return stage && playingIn; }
    void showMenu(const std::string& name) override { calls.push_back("showMenu " + name); }
    void debugMode() override { calls.push_back("debugMode"); }
    void showPrevLevel() override { calls.push_back("showPrevLevel"); }
    void showNextLevel() override { calls.push_back("showNextLevel"); }
    void playCurrentWorldMusic() override { calls.push_back("playCurrentWorldMusic"); }
    void playCurrentWorldMusic_enemies() override { calls.push_back("playCurrentWorldMusic_enemies"); }
    void escapeKey() override { calls.push_back("escapeKey"); }
    void enterKey() override { calls.push_back("enterKey"); }
    void loadState() override { calls.push_back("loadState"); }
    void allowDoor() override { calls.push_back("allowDoor"); }
    double levelCameraScale() const override { return cameraScale; }
    void tweenLevelCameraScale(double to, double seconds) override {
        // std::to_string writes six decimals, so a tween to 0.5 in 1 s is recorded as "cameraScale
        // 0.500000 in 1.000000". The value of cameraScale stays unchanged.
        calls.push_back("cameraScale " + std::to_string(to) + " in " + std::to_string(seconds));
    }
};
