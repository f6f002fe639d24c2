/*
 * Builds the level progress keys, reads and writes them through SaveFile, and derives from them
 * which levels may be skipped. skipWalk and canSkip share _walk, which counts the earned skips and
 * spends them on incomplete levels in ascending order. The skips themselves are not stored, so
 * each answer follows from the completions at that moment.
 */
#include "puffet/SaveKeyScheme.h"

#include "media/SaveFile.h"

#include <algorithm>

namespace puffet {

using zarn::media::SaveFile;

namespace {

constexpr int FIRST_SKIPPABLE = 3, LAST_SKIPPABLE = 17;
constexpr int MAX_SKIPS = 3;

} // namespace

std::string SaveKeyScheme::levelProgressKey(const std::string& packKey, int world, int level,
                                            const char* state) {
    return packKey + "." + std::to_string(world) + "." + std::to_string(level) + "." + state;
}

bool SaveKeyScheme::isSet(const std::string& key) {
    // Compares with a value holding the bool true, so an absent key, false, or another type such
    // as the text "true" all give false.
    return SaveFile::read(key) == SaveFile::Value(true);
}

bool SaveKeyScheme::isComplete(const std::string& packKey, int world, int level) {
    return isSet(levelProgressKey(packKey, world, level, COMPLETE));
}

bool SaveKeyScheme::markLevel(const std::string& packKey, int world, int level, const char* state) {
    return SaveFile::write(levelProgressKey(packKey, world, level, state), true);
}

bool SaveKeyScheme::markLevelStarted(const std::string& packKey, int world, int level) {
    return SaveFile::writeSoon(levelProgressKey(packKey, world, level, STARTED), true);
}

bool SaveKeyScheme::markLevelComplete(const std::string& packKey, int world, int level) {
    return SaveFile::writeSoon(levelProgressKey(packKey, world, level, COMPLETE), true);
}

bool SaveKeyScheme::clearSave() {
    return SaveFile::clear();
}

void SaveKeyScheme::initSaveFileToState(int n) {
    // Levels are numbered from 0 through all worlds: i = 44 is world 2, level 4. An n of 0 or less
    // marks nothing, and completions beyond n are left in place.
    for (int i = 0; i < n; ++i)
        markLevel(MAIN_PACK_KEY, i / LEVELS_PER_WORLD, i % LEVELS_PER_WORLD, COMPLETE);
}

int SaveKeyScheme::_earnedSkips(const std::string& packKey, int world) {
    int skips = 0;
    for (int level = 1; level <= MAX_SKIPS; ++level)
        if (isComplete(packKey, world, level)) ++skips;
    return skips;
}

SaveKeyScheme::Walk SaveKeyScheme::_walk(const std::string& packKey, int world, int levelCount, int level) {
    // A negative levelCount gives an empty walk, and one above 20 is cut to 20.
    Walk walk{std::vector<bool>(std::clamp(levelCount, 0, LEVELS_PER_WORLD), false), 0};
    int skips = _earnedSkips(packKey, world);
    walk.reported = skips;
    for (int i = 0; i < static_cast<int>(walk.open.size()); ++i) {
        const bool complete = isComplete(packKey, world, i);
        if (complete) walk.open[i] = true;
        // Level 3 can both earn a skip and take one. With only levels 1 and 2 complete there are
        // two skips, which open levels 3 and 4; level 5 stays closed. Complete levels are open
        // already and use up none.
        if (skips > 0 && !complete && i >= FIRST_SKIPPABLE && i <= LAST_SKIPPABLE) {
            walk.open[i] = true;
            // Taken before the decrement, so the count includes the skip this level uses: in that
            // example level 3 reports 2 and level 4 reports 1.
            if (i == level) walk.reported = skips;
            --skips;
        }
    }
    return walk;
}

std::vector<bool> SaveKeyScheme::skipWalk(const std::string& packKey, int world, int levelCount) {
    // No index equals -1, so no level is singled out and only the open flags matter.
    return _walk(packKey, world, levelCount, -1).open;
}

std::string SaveKeyScheme::canSkip(const std::string& packKey, int world, int levelCount, int level) {
    const Walk walk = _walk(packKey, world, levelCount, level);
    const int next = level + 1;
    // The bounds tests must stay ahead of walk.open[next], which is not range-checked itself.
    if (level == LEVELS_PER_WORLD - 1 || level < 0 || next >= static_cast<int>(walk.open.size()) ||
        !walk.open[next])
        return CANNOT_SKIP;
    switch (walk.reported) {
    case 0:
        return ALL_SKIPS_USED;
    case 1:
        return ONE_SKIP_LEFT;
    case 2:
        return TWO_SKIPS_LEFT;
    default:
        return THREE_SKIPS_LEFT;
    }
}

} // namespace puffet
