/*
 * Records achievements in the save store by id and passes them on to an optional store client and
 * the statistics server. bind() puts the controller and setAchievement into Tracking, and
 * setAchievement reads the controller back from there to name the level in its report. refresh()
 * tests both world families against saved progress and sets those that hold, through the same path
 * as an achievement earned in play.
 */
#include "puffet/Achievements.h"

#include "media/SaveFile.h"
#include "puffet/Config.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/Tracking.h"
#include "zarn2D/ZarnGame.h"

#include <algorithm>

namespace puffet {

using zarn::media::SaveFile;

namespace {

// An empty answer means there is no store client or it gave none, which is kept apart from a plain
// false.
std::string answerText(const std::optional<bool>& answer) {
    if (!answer) return "undefined";
    return *answer ? "true" : "false";
}

// The world (from 0) whose achievement of the family `id` is, or -1.
int worldOf(const std::array<Achievements::Achievement, 5>& family, const std::string& id) {
    // The position in the family is the world, so "HIDDEN_ITEMS_WORLD_3", at index 2, gives world
    // 2. The comparison is by text, not by pointer.
    const auto found = std::find_if(family.begin(), family.end(),
                                    [&id](const Achievements::Achievement& a) { return id == a.id; });
    return found == family.end() ? -1 : int(found - family.begin());
}

bool worldComplete(int world) {
    // Only the main pack counts, and the first incomplete level settles the answer.
    for (int level = 0; level < SaveKeyScheme::LEVELS_PER_WORLD; ++level)
        if (!SaveKeyScheme::isComplete(SaveKeyScheme::MAIN_PACK_KEY, world, level)) return false;
    return true;
}

bool hiddenItemsFound(int world) {
    for (int item = 0; item < Achievements::HIDDEN_ITEMS_PER_WORLD; ++item)
        if (!SaveKeyScheme::isSet(Achievements::hiddenObjectKey(world, item))) return false;
    return true;
}

} // namespace

void Achievements::bind(const zarn::ZarnGame* core) {
    Tracking::game = core;
    // Set and cleared together with the controller, so no recorder stays behind after an unbind.
    Tracking::setAchievement = core ? &Achievements::setAchievement : nullptr;
}

bool Achievements::getAchievement(const std::string& id) {
    std::optional<bool> answer;
    if (steamInstance) {
        answer = steamInstance->getAchievement(id);
        // Without an answer the saved entry is left as it is.
        if (answer) {
            Tracking::display("getting " + id + " from steam: " + answerText(answer));
            // An achievement once earned stays earned, whatever the store says later.
            if (*answer || !SaveKeyScheme::isSet(id)) SaveFile::write(id, *answer);
        }
    }
    Tracking::display("getting " + id + " locally: " + answerText(answer));
    return SaveKeyScheme::isSet(id);
}

void Achievements::setAchievement(const std::string& id) {
    std::optional<bool> answer;
    if (steamInstance) {
        answer = steamInstance->setAchievement(id);
        Tracking::display("saving " + id + " to steam: " + answerText(answer));
    }
    Tracking::display("saving " + id + " locally: " + answerText(answer));
    // Read before the write below, so that a first earning can be told from a repeat.
    const bool earnedBefore = SaveKeyScheme::isSet(id);
    SaveFile::writeSoon(id, true); // earned in the frame a level is won, with no time for the disk
    const zarn::ZarnGame* core = Tracking::game;
    // The level name is asked for only with a current game; otherwise the achievement is stored
    // without a report.
    if (!earnedBefore && core && core->currentGame())
        Tracking::recordAchievementToServer(core->currentLevelName(), id);
}

bool Achievements::checkAchievement(const std::string& id) {
    bool earned;
    // World 0 is a valid match, so the test is for zero or more. Both families are tried before
    // the id is refused.
    if (const int world = worldOf(COMPLETED_WORLDS, id); world >= 0)
        earned = worldComplete(world);
    else if (const int hidden = worldOf(HIDDEN_ITEMS_WORLDS, id); hidden >= 0)
        earned = hiddenItemsFound(hidden);
    else
        return false;
    Tracking::display(id + ", " + (earned ? "true" : "false"));
    return earned;
}

void Achievements::refresh() {
    // Only these two families follow from saved progress; every other id fails the check.
    for (const auto* family : {&COMPLETED_WORLDS, &HIDDEN_ITEMS_WORLDS})
        for (const Achievement& achievement : *family)
            if (checkAchievement(achievement.id)) setAchievement(achievement.id);
}

void Achievements::initLeaderboard(const std::string& leaderboardName) {
    if (steamInstance) steamInstance->initLeaderboard(leaderboardName);
}

void Achievements::uploadScore(uint32_t levelMilliseconds) {
    if (steamInstance && !Config::cheatsEnabled && !Config::demoMode)
        steamInstance->uploadScore(levelMilliseconds);
}

std::string Achievements::hiddenObjectKey(int world, int item) {
    // World 1, item 2 gives "quendlefinal.hiddenobject.1.2". Saved games hold these keys, so
    // changing the text would lose the items already found.
    return "quendlefinal.hiddenobject." + std::to_string(world) + "." + std::to_string(item);
}

} // namespace puffet
