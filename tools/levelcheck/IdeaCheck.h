#pragma once

#include "levelcheck/Ablation.h"
#include "levelcheck/LevelSearch.h"

#include <string>
#include <utility>
#include <vector>

namespace levelcheck {

// One line of a level ideas file, "<level> <SPEC> <expect>": an idea taken out of a level and what
// must then hold. `unsolvable`: the ablated level cannot be won, proved by exploring every state it
// can reach. `shorter`: the ablated level is won in fewer keys than the level's recorded solution, so
// the idea is what keeps the player off the quick route. The one other form, "take:TYPE longer", is a
// hidden item's: the level can be won after taking every object of the type, but only in more keys
// than the recording, so the item is off the shortest way.
struct IdeaCheck {
    enum class Expect { Unsolvable, Shorter, Longer };
    int line = 0;
    std::string level;
    Ablation ablation;
    std::string taken; // the type to take first, for Longer
    Expect expect = Expect::Unsolvable;

    // The line's SPEC word.
    std::string spec() const;

    // The lines that hold checks, with their numbers from 1; blank lines and "#" comments are skipped.
    static std::vector<std::pair<int, std::string>> checkLines(const std::string& fileText);
    // Throws std::invalid_argument naming the line and what is wrong with it.
    static IdeaCheck parse(int line, const std::string& text);

    // Checks the level "<level>.tmx" in the folder (with its recording in solutions/ for `shorter`)
    // within the limits' state and time bounds: "" when the expectation holds, else why not, with the
    // line number. A search stopped by a bound proves nothing and fails as inconclusive.
    std::string run(const std::string& levelsFolder, SearchLimits limits) const;
};

} // namespace levelcheck
