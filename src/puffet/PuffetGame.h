#pragma once

#include "platform/MouseEvent.h"
#include "platform/TextField.h"
#include "platform/Timers.h"
#include "puffet/PuffetCore.h"

namespace puffet {

// The controller as the game runs it: the game clock, the first screen, the stored display, control
// and volume settings applied once start-up has routed the input, and the statistics server reached.
class PuffetGame : public PuffetCore {
public:
    explicit PuffetGame(platform::Runtime& runtime) : PuffetCore(runtime) {}
    // Stops reporting: the achievements unbind and the requests under way are dropped.
    ~PuffetGame() override;

    platform::TimerId initInt = 0; // the start-up fallback, until initListeners has run
    // The debug output: shown, and handed to the key log's display, once debug mode is on.
    std::shared_ptr<platform::TextField> output = std::make_shared<platform::TextField>();

    // The second half of start-up, once the whole object exists: initListeners now, with a one-second
    // fallback that can only matter if the first call never came. Runs once.
    virtual void start();
    void showMenu(const std::string& name) override;
    void initListeners() override;
    // The camera cheat: with cheats on and Ctrl held, a click moves the character to the clicked tile.
    void onClick(platform::MouseEvent& event);
    // Shows the debug output on top of everything and prints the build's version into it.
    void debugMode() override;
    // Hands the level's record on to the statistics server.
    void log_recordLevel(const LevelRecord& record) override;

private:
    bool _listening = false;
    int _clickListener = 0; // on the display's root, while cheats or debug mode were on at start-up
};

} // namespace puffet
