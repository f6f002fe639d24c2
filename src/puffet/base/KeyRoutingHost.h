#pragma once

#include <string>

namespace puffet {

// What the key router asks of the game's central controller: where play stands, which decides whether
// keys are remapped or ignored, and the operations the hot keys run. The controller implements it and
// registers itself as PuffetKeyController::core for as long as it lives.
class KeyRoutingHost {
public:
    virtual ~KeyRoutingHost() = default;

    // A menu screen is shown that takes keys as they are (every one but an editor with a test stage).
    virtual bool menuTakesKeys() const = 0;
    // A level stage exists.
    virtual bool hasLevelStage() const = 0;
    // The level stage exists and is paused (a turn, the pause panel, lost focus).
    virtual bool levelStagePaused() const = 0;
    // The level stage exists and is still playing in.
    virtual bool levelStagePlayingIn() const = 0;

    // Hot keys of the controller.
    virtual void showMenu(const std::string& name) = 0;
    virtual void debugMode() = 0;
    virtual void showPrevLevel() = 0;
    virtual void showNextLevel() = 0;
    virtual void playCurrentWorldMusic() = 0;
    virtual void playCurrentWorldMusic_enemies() = 0;
    virtual void escapeKey() = 0;
    virtual void enterKey() = 0;

    // Cheats on the level stage; called only while hasLevelStage().
    virtual void loadState() = 0; // rewind to the last snapshot
    virtual void allowDoor() = 0; // open the exit
    virtual double levelCameraScale() const = 0;
    virtual void tweenLevelCameraScale(double to, double seconds) = 0;
};

} // namespace puffet
