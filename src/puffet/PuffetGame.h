#pragma once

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

    // The second half of start-up, once the whole object exists: initListeners now, with a one-second
    // fallback that can only matter if the first call never came. Runs once.
    virtual void start();
    void showMenu(const std::string& name) override;
    void initListeners() override;
    // Hands the level's record on to the statistics server.
    void log_recordLevel(const LevelRecord& record) override;

private:
    bool _listening = false;
};

} // namespace puffet
