#pragma once

#include "puffet/PuffetGame.h"

namespace puffet {

// The app's entry object: the controller with the app's own events hooked (losing focus pauses and
// mutes, regaining it restores the sound and leaves the level paused).
class Main : public PuffetGame {
public:
    explicit Main(platform::Runtime& runtime) : PuffetGame(runtime) {}

    // The app became active again.
    static void stopSleep();
    // The app lost focus; it keeps running.
    static void exitGame();

    void start() override;
    void initListeners() override;
};

} // namespace puffet
