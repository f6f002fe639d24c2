#pragma once

#include "levelcheck/LevelSession.h"

#include <cstddef>
#include <string>
#include <vector>

namespace levelcheck {

struct SearchLimits {
    size_t maxStates = 20000; // settled states to explore at most
    double maxSeconds = 90;   // wall-clock budget of the search (the tool's own, not the game's)
    // States whose world is kept for their expansion at most; past that a state is played again from
    // the start when its turn comes.
    size_t maxKeptWorlds = 50000;
    // Every state played again from a freshly built level instead of a kept world: the slow, plain
    // way, against which the kept worlds are checked.
    bool replayOnly = false;
    // Go on past the first win to see every state, which counts the dead ends.
    bool exploreAll = false;
    // Keys in a sequence at most: deeper states are not expanded (0 for no bound).
    size_t maxDepth = 0;
    // The keys the search presses in every state, in the order it tries them.
    std::vector<int> keys = PLAYER_KEYS;
    // An object type every one of which must be taken before a win counts ("" for any win): how a
    // hidden item is shown reachable with the level still winnable after it.
    std::string mustTake;
};

struct SearchResult {
    bool solvable = false;
    std::vector<int> keys;     // a shortest winning sequence of player keys
    size_t statesExplored = 0; // distinct settled states reached
    size_t deaths = 0;         // key presses that killed the character
    // States from which no sequence leads to the win: the player must restart. Counted only when the
    // search saw every state (complete).
    size_t deadEnds = 0;
    bool complete = false;     // every reachable state was explored within the limits
    bool limitReached = false; // the state or time bound stopped the search (the depth bound does not)
    double seconds = 0;
    std::string failure; // why the level could not be searched at all ("" when it could)
};

// Breadth-first search over the settled states of a level for the shortest sequence of player keys
// that wins it. The level is built once, in this process; each key is tried from a state by putting
// the state's kept world back (a snapshot of everything that decides how the level goes on) and
// pressing it. Searching stops at the first win unless the limits ask to explore everything.
SearchResult searchLevel(const std::string& mapText, const LevelSession::Options& options,
                         const SearchLimits& limits);

} // namespace levelcheck
