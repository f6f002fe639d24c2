#pragma once

#include "puffet/GamepadEvent.h"

#include <map>
#include <set>
#include <utility>

namespace puffet {

// A game controller plays the game as keys: the D-pad (and the left stick) moves, the side face buttons,
// shoulders and triggers turn the world, the top face button flips it, the bottom one selects in menus
// and the menu button pauses or goes back. A key that two held controls press goes up with the last.
class PuffetGameController {
public:
    // From the first controller on, for the rest of the run.
    static inline bool hasController = false;

    static void add(const GamepadEvent& event);
    static void onChange(const GamepadEvent& event);
    // Forgets which controls hold keys, for when the controller layer closes.
    static void forgetHeld() { _holders.clear(); }
    // The key a logical control presses (a binding of Config), or 0.
    static int keyOf(int control);

private:
    // Who holds each key down: (controller, control) pairs.
    static inline std::map<int, std::set<std::pair<int, int>>> _holders;
};

} // namespace puffet
