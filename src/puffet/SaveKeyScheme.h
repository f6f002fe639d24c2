#pragma once

#include <string>
#include <vector>

namespace puffet {

// The layout of the save store: its name, level progress keys, emptying it, the start-up unlocks, and
// the skip rule that decides from the progress keys which levels of a world may be skipped.
class SaveKeyScheme {
public:
    static constexpr const char* STORE_NAME = "net.kelvorn.quendle2";
    // The main pack's key text as the game spells it; the store folds it to "quendlefinal".
    static constexpr const char* MAIN_PACK_KEY = "QuendleFinal";
    static constexpr const char* STARTED = "started";
    static constexpr const char* COMPLETE = "complete";
    static constexpr int LEVELS_PER_WORLD = 20;

    // The skip allowances, also the names of their label images.
    static constexpr const char* CANNOT_SKIP = "cannot_skip";
    static constexpr const char* ALL_SKIPS_USED = "all_skips_used";
    static constexpr const char* ONE_SKIP_LEFT = "1_skip_left";
    static constexpr const char* TWO_SKIPS_LEFT = "2_skips_left";
    static constexpr const char* THREE_SKIPS_LEFT = "3_skips_left";

    // "<pack>.<world>.<level>.<started|complete>", the pack being its class's own name.
    static std::string levelProgressKey(const std::string& packKey, int world, int level, const char* state);
    // True only when the key holds true.
    static bool isSet(const std::string& key);
    static bool isComplete(const std::string& packKey, int world, int level);
    // False when the write did not reach the disk.
    static bool markLevel(const std::string& packKey, int world, int level, const char* state);
    // The level's start, marked in the frame that builds it, and its completion, marked in the frame that
    // builds the next one: on disk soon (SaveFile::writeSoon).
    static bool markLevelStarted(const std::string& packKey, int world, int level);
    static bool markLevelComplete(const std::string& packKey, int world, int level);

    // Empties the whole store: progress, settings, achievements and the "exists" marker alike.
    static bool clearSave();
    // Marks the first n levels of the main pack complete, 20 to a world.
    static void initSaveFileToState(int n);

    // The levels of a world that its completions and skips open, for its first min(levelCount, 20)
    // levels: each complete one, and up to three incomplete ones from level 3 to 17, one per earned skip
    // (a complete level among 1 to 3 earns one).
    static std::vector<bool> skipWalk(const std::string& packKey, int world, int levelCount);
    // What the pause screen offers on level `level` of the world: a skip exactly when the next level
    // is open by the walk (never on the last level), labelled with the skips that were left when the walk
    // opened this level, or with all earned skips when it did not have to.
    static std::string canSkip(const std::string& packKey, int world, int levelCount, int level);

private:
    struct Walk {
        std::vector<bool> open;
        int reported; // the skips that canSkip reports for the level asked about
    };
    static Walk _walk(const std::string& packKey, int world, int levelCount, int level);
    static int _earnedSkips(const std::string& packKey, int world);
};

} // namespace puffet
