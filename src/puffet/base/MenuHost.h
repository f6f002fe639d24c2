#pragma once

#include <string>

namespace zarn {
class LevelPack;
}

namespace puffet {

class Timekeeper;

// What the screens ask of the game's central controller: screens by name, the back action, the
// current pack, world and level, and starting a level. The controller implements it and registers
// itself as PuffetMenu::core for as long as it lives; without one (tests, tools) screens act on
// nothing beyond themselves.
class MenuHost {
public:
    virtual ~MenuHost() = default;
    virtual void showMenu(const std::string& name) = 0;
    // The back action of the D, Escape and hardware back keys.
    virtual void escapeKey() = 0;
    virtual void exitToDesktop() = 0;
    // 1, 2 or 3: which title tune plays, and so which title clip shows.
    virtual int musicNum() const = 0;
    // "" in normal play, "editor" or "browser" while those screens' levels are played.
    virtual void setReturnToScreen(const std::string& screen) = 0;
    virtual const zarn::LevelPack* currentGame() const = 0;
    virtual void setCurrentGame(const zarn::LevelPack* pack) = 0;
    virtual int currentWorld() const = 0;
    virtual void setCurrentWorld(int world) = 0;
    virtual void setCurrentLevel(int level) = 0;
    virtual void loadLevel(const zarn::LevelPack* pack, int world, int level) = 0;
    // Readies off the frame what building that level will take, for a screen that knows which level
    // it leads to while it still has seconds to show.
    virtual void prepareLevel(const zarn::LevelPack* pack, int world, int level) = 0;
    virtual void log_beginGame() = 0;
    // The end of a demo run: whether every level was done, why, the game clock's text, the counts.
    virtual void log_endGame(bool completed, const std::string& text, const std::string& clockText, int moves,
                             int turns) = 0;
    // The game's clocks.
    virtual Timekeeper& timekeeper() = 0;
    // The settings screen's display choice: the whole screen, or a window.
    virtual void goFullScreen() = 0;
    virtual void goWindowed() = 0;
    // The attract mode: a recorded solution picked by the playback library, shown by the controller.
    virtual void doRandomPlayback() = 0;
};

} // namespace puffet
