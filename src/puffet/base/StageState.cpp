/*
 * Records where a stage's characters, enemies and eggs stand and puts them back for a rewind.
 * Recording, checking and restoring share one walk over the stage's display, filtered to those
 * three kinds, and match bodies to entries by uniqueID. Recording gives up while something is in
 * motion, so a kept snapshot describes a stage at rest. The check reads only the recorded places
 * of characters against the obstacles of the present world, and changes nothing; restoring does
 * not repeat it.
 */
#include "puffet/base/StageState.h"

#include "puffet/Config.h"
#include "puffet/base/PuffetEnemy.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/players/Player.h"
#include "puffet/puzzles/Star.h"
#include "puffet/sprites/PlayerSprite.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace puffet {

namespace {

// Enemies a rewind leaves as they are, and those that start afresh.
constexpr std::string_view SQUISHER = "puffet.enemies.Squisher";
constexpr std::array<std::string_view, 2> RESET_ON_REWIND = {"puffet.enemies.Puncher",
                                                             "puffet.enemies.Chaser"};

bool isRecorded(const zarn::ZarnObj& body) {
    return dynamic_cast<const players::Player*>(&body) || dynamic_cast<const PuffetEnemy*>(&body) ||
           dynamic_cast<const puzzles::Star*>(&body);
}

// The characters, enemies and eggs on the stage's display, in display order.
std::vector<zarn::ZarnObj*> recordedBodies(const PuffetStage& stage) {
    // Display children know nothing of their bodies, so this index leads from a picture back to
    // its owner; children that belong to no body are passed over.
    std::unordered_map<const platform::DisplayObject*, zarn::ZarnObj*> byDisplay;
    for (const auto& body : stage.objArray)
        byDisplay[body->display.get()] = body.get();
    std::vector<zarn::ZarnObj*> bodies;
    for (const auto& child : stage.display->children()) {
        const auto found = byDisplay.find(child.get());
        if (found != byDisplay.end() && isRecorded(*found->second)) bodies.push_back(found->second);
    }
    return bodies;
}

} // namespace

std::optional<StageState> StageState::take(const PuffetStage& stage) {
    StageState state;
    // One moving body, or one character that is not collidable, discards the whole snapshot, not
    // just its own entry.
    for (zarn::ZarnObj* body : recordedBodies(stage)) {
        const auto* player = dynamic_cast<const players::Player*>(body);
        if (body->vecX() != 0 || body->vecY() != 0 || (player && !body->collidable)) return std::nullopt;
        Entry entry;
        entry.x = body->x();
        entry.y = body->y();
        entry.isDead = body->isDead;
        entry.alpha = body->display->alpha;
        entry.visible = body->display->visible;
        // Without a player picture the three strings stay empty; enemies and eggs leave them empty
        // too.
        if (const auto picture = player ? player->playerSprite() : nullptr) {
            entry.action = picture->action();
            entry.gravity = picture->gravity();
            entry.facing = picture->dir();
        }
        if (const auto* enemy = dynamic_cast<const PuffetEnemy*>(body))
            entry.dirArrayCurrent = enemy->dirArrayCurrent;
        state.entries[body->uniqueID] = entry;
    }
    return state;
}

// A character without an entry is skipped, and the first one that fails decides the answer. With
// no recorded character on the display the result is true.
bool StageState::isSafe(const PuffetStage& stage) const {
    const double t = PuffetStage::_tileWidth;
    const zarn::RefQuery obstacle{"-player", "solid"};
    const auto holdsObstacle = [&](double x, double y) { return !stage.getObjsAt({x, y}, obstacle).empty(); };
    for (zarn::ZarnObj* body : recordedBodies(stage)) {
        if (!dynamic_cast<const players::Player*>(body)) continue;
        const auto entry = entries.find(body->uniqueID);
        if (entry == entries.end()) continue;
        // Probes go through tile centres, clear of the edges. With 40 px tiles, an entry at (80,
        // 120) has its centre at (100, 140), and its neighbours are probed at x 60 and 140 and at
        // y 100 and 180.
        const double cx = entry->second.x + t / 2, cy = entry->second.y + t / 2;
        if (holdsObstacle(cx, cy)) return false;
        if (!holdsObstacle(cx - t, cy) && !holdsObstacle(cx + t, cy) && !holdsObstacle(cx, cy - t) &&
            !holdsObstacle(cx, cy + t))
            return false;
    }
    return true;
}

// The list of bodies is complete before the first one is changed, so calls below that alter the
// display list cannot upset the loop.
void StageState::apply(PuffetStage& stage) const {
    for (zarn::ZarnObj* body : recordedBodies(stage)) {
        if (body->className == SQUISHER) continue;
        const auto found = entries.find(body->uniqueID);
        if (found == entries.end()) continue;
        const Entry& entry = found->second;
        body->setX(entry.x);
        body->setY(entry.y);
        auto* star = dynamic_cast<puzzles::Star*>(body);
        // Must come before isDead is overwritten below, as the test compares the egg's present
        // state with the recorded one. Only an egg taken since the snapshot is restored and resets
        // the door.
        if (star && star->isDead && !entry.isDead) {
            star->restoreStar();
            stage.resetDoor();
        }
        body->isDead = entry.isDead;
        body->display->alpha = entry.alpha;
        body->display->visible = entry.visible;
        if (auto* player = dynamic_cast<players::Player*>(body)) {
            player->doorTriggered = false;
            if (const auto picture = player->playerSprite()) {
                picture->setAction("stand");
                picture->setGravity(entry.gravity);
                picture->setDir(entry.facing);
                picture->defaultSequence = "standDownS";
                picture->playSequenceAndStop("stand" + entry.facing + entry.gravity);
                picture->update();
            }
            for (int arrow :
                 {Config::gameKey_UP, Config::gameKey_DOWN, Config::gameKey_LEFT, Config::gameKey_RIGHT})
                PuffetKeyController::keyIsDown(arrow, false);
            // Comes after position, flags and pose, so respawn() starts from the restored
            // character.
            player->respawn();
        }
        if (auto* enemy = dynamic_cast<PuffetEnemy*>(body)) enemy->dirArrayCurrent = entry.dirArrayCurrent;
        // The reset runs last, so whatever onReset() sets prevails over the values just restored
        // from the entry.
        for (std::string_view name : RESET_ON_REWIND)
            if (body->className == name)
                if (auto* block = dynamic_cast<PuffetBlock*>(body)) block->onReset();
    }
}

} // namespace puffet
