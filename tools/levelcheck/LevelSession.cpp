#include "levelcheck/LevelSession.h"

#include "platform/Random.h"
#include "puffet/Tracking.h"
#include "puffet/base/PuffetEnemy.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetPlaybackRecording.h"
#include "puffet/blocks/ColourClear.h"
#include "puffet/enemies/Chaser.h"
#include "puffet/enemies/Laser.h"
#include "puffet/enemies/Puncher.h"
#include "puffet/enemies/Squisher.h"
#include "puffet/players/Player.h"
#include "puffet/puzzles/Ambrosia.h"
#include "puffet/puzzles/Button.h"
#include "puffet/puzzles/GrabField.h"
#include "puffet/puzzles/Pipe.h"
#include "puffet/puzzles/Piston.h"
#include "puffet/puzzles/Portal.h"
#include "puffet/puzzles/Star.h"
#include "puffet/puzzles/Switch.h"
#include "puffet/puzzles/WeightedPiston.h"
#include "puffet/triggers/AchievementTrigger.h"
#include "zarn2D/ClassCast.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/rendering/AnimatedBitmap.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <unordered_set>

namespace levelcheck {

namespace {

constexpr uint64_t COSMETIC_SEED = 0x5EED;
// Frames of a press before the level is watched for going round in a loop: most presses have settled
// by then, and spend nothing on the watch.
constexpr int LOOP_WATCH_FRAMES = 30;

// FNV-1a: stable across runs and standard libraries.
uint64_t textHash(const std::string& text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// Timers that wait for ever in a settled level: the check of a weighted piston that has nowhere to
// go, the re-check of a pressed button that something still holds down, and the rebuild of a laser
// beam that keeps its length.
size_t idleTimers(const puffet::PuffetStage& stage) {
    size_t idle = 0;
    for (const auto& body : stage.objArray) {
        if (auto* piston = zarn::classCast<puffet::puzzles::WeightedPiston>(body.get()))
            idle += piston->checkInt && !piston->isTweening &&
                    piston->targetRect(piston->laserDir) == piston->rect();
        if (auto* button = zarn::classCast<puffet::puzzles::Button>(body.get()))
            idle += button->switchInt && stage.rectFilter(stage.objArray, button->rect()).size() > 1;
        if (auto* laser = zarn::classCast<puffet::enemies::Laser>(body.get()))
            idle += laser->checkInt && laser->beamRect(laser->laserDir) == laser->rect();
    }
    return idle;
}

// Switches and buttons by their state, pistons by their rectangle, power-ups by whether they are taken;
// "" for any other body.
std::string controlState(const zarn::ZarnObj& body) {
    const std::string name = body.className.substr(body.className.rfind('.') + 1);
    const auto* button = zarn::classCast<const puffet::puzzles::Button>(&body);
    if (button || zarn::classCast<const puffet::puzzles::Switch>(&body)) {
        const auto& control = static_cast<const puffet::PuffetBlock&>(body);
        return name + " " + std::to_string(std::lround(body.x())) + "," +
               std::to_string(std::lround(body.y())) + (control.switchState() ? " on" : " off") +
               (button && !button->_switchable ? " held" : "");
    }
    if (zarn::classCast<const puffet::puzzles::Ambrosia>(&body))
        return name + " " + std::to_string(std::lround(body.x())) + "," +
               std::to_string(std::lround(body.y())) + (body.affectors.empty() ? " taken" : " armed");
    if (!zarn::classCast<const puffet::puzzles::Piston>(&body) &&
        !zarn::classCast<const puffet::puzzles::WeightedPiston>(&body))
        return "";
    const auto& r = body.rect();
    return name + " " + std::to_string(std::lround(r.x)) + "," + std::to_string(std::lround(r.y)) + " " +
           std::to_string(std::lround(r.width)) + "x" + std::to_string(std::lround(r.height));
}

} // namespace

std::string keyName(int keyCode) {
    const std::string entry = puffet::PuffetPlaybackRecording::entry(keyCode);
    return entry.empty() ? std::to_string(keyCode) : entry;
}

std::optional<int> keyFromName(const std::string& name) {
    const int code = puffet::PuffetPlaybackRecording::keyCode(name);
    if (code == 0) return std::nullopt;
    return code;
}

LevelSession::LevelSession(const std::string& mapText, Options options)
    : host(runtime, options.imageFolder), _options(std::move(options)) {
    // Effects pick their looks and lengths from the cosmetic stream; a fixed seed makes the settling
    // times, and so the recorded times, the same on every run.
    platform::Random::cosmetic().seed(COSMETIC_SEED);
    zarn::TmxProfile map = zarn::TmxProfile::parse(mapText);
    if (_options.imageFolder.empty()) map.layers.clear();
    host.levelIndex = _options.levelIndex;
    host.play(map, _options.levelName);
}

Outcome LevelSession::start() {
    for (int frame = 0; host.stage->isPlayingIn; ++frame) {
        if (frame > _options.frameLimit) return Outcome::TimedOut;
        runtime.step();
    }
    return settle();
}

Outcome LevelSession::press(int keyCode) {
    host.press(keyCode);
    return settle();
}

bool LevelSession::_characterDying() const {
    return host.stage->cameraTarget && !host.stage->cameraTarget->collidable;
}

bool LevelSession::_quiet() const {
    if (host.stage->paused || puffet::PuffetStage::_pistonsMoving) return false;
    for (const auto& body : host.stage->dynamicArray)
        if (!body->isDead && (body->vecX() != 0 || body->vecY() != 0 || !body->atRest)) return false;
    // Key releases, the exit's opening, gravity taps, turns and fades are all timers or tweens.
    if (runtime.tweens.size() > 0) return false;
    return runtime.timers.size() == 0 || runtime.timers.size() <= idleTimers(*host.stage);
}

bool LevelSession::_still() const {
    if (host.stage->paused || puffet::PuffetStage::_pistonsMoving) return false;
    for (const auto& body : host.stage->dynamicArray)
        if (!body->isDead && (body->vecX() != 0 || body->vecY() != 0 || !body->atRest)) return false;
    return true;
}

Outcome LevelSession::settle() {
    // A world that rests between frames while something keeps re-arming its timers (a block that knocks
    // against another every other frame restarts the gravity each time) can come back to a moment it
    // has been in: from there it goes round the same frames for ever, and only the frame limit would
    // end the press. Such a press times out at once. Effects are left out of a moment (their tweens and
    // the cosmetic stream, which only they read), so a return counts only when no tween ran in between:
    // then every frame of the round was kept busy by the level itself, and will be again. Whole
    // moments are taken only once a cheap outline of one (the clock, the timers, the keys and where
    // the moving bodies are) has come back.
    std::unordered_set<std::string> stillOutlines, stillMoments;
    bool roundSeen = false;
    for (int frame = 0; frame <= _options.frameLimit; ++frame) {
        if (!host.records.empty()) return host.records.back().completed ? Outcome::Won : Outcome::Died;
        if (host.restarts > 0 || _characterDying()) return Outcome::Died;
        if (_quiet()) return Outcome::Settled;
        if (runtime.tweens.size() > 0) {
            stillOutlines.clear();
            stillMoments.clear();
            roundSeen = false;
        } else if (frame >= LOOP_WATCH_FRAMES && _still()) {
            if (!roundSeen) roundSeen = !stillOutlines.insert(_moment(false)).second;
            if (roundSeen && !stillMoments.insert(_moment(true)).second) return Outcome::TimedOut;
        }
        runtime.step();
    }
    return Outcome::TimedOut;
}

std::string LevelSession::describeState() const {
    // Bodies in a canonical order: two equal blocks that swap places leave the same state.
    std::vector<std::string> bodies;
    for (const auto& body : host.stage->objArray) {
        const bool moves = std::find(host.stage->dynamicArray.begin(), host.stage->dynamicArray.end(),
                                     body) != host.stage->dynamicArray.end();
        const bool star = zarn::classCast<puffet::puzzles::Star>(body.get()) != nullptr;
        const auto* enemy = zarn::classCast<const puffet::PuffetEnemy>(body.get());
        if (std::string control = controlState(*body); !control.empty()) bodies.push_back(std::move(control));
        // Doors and breakable blocks stand still but can leave the level.
        const bool leaves =
            body->className == "puffet.puzzles.Door" || body->className == "puffet.puzzles.Breakable";
        const auto* hidden = zarn::classCast<const puffet::triggers::AchievementTrigger>(body.get());
        if (!moves && !star && !enemy && !leaves && !hidden) continue;
        std::string text = body->className.substr(body->className.rfind('.') + 1);
        // A hidden item counts as taken from the touch, before its fade has played out.
        if (hidden && hidden->taken) {
            bodies.push_back(text + " taken");
            continue;
        }
        // A taken star is far outside the level at a random place: only that it is gone counts.
        if (body->isDead)
            text += " gone";
        else
            text +=
                " " + std::to_string(std::lround(body->x())) + "," + std::to_string(std::lround(body->y()));
        if (enemy) text += " step " + std::to_string(enemy->dirArrayCurrent);
        // A chaser's choice of way waits for the next hard landing.
        if (const auto* chaser = zarn::classCast<const puffet::enemies::Chaser>(body.get());
            chaser && chaser->dirToMove)
            text += " aims " + keyName(chaser->dirToMove);
        if (!body->collidable) text += " open"; // a gravity-switched block under another gravity
        bodies.push_back(text);
    }
    std::sort(bodies.begin(), bodies.end());
    std::string text;
    for (const auto& body : bodies)
        text += body + "; ";
    for (const auto& body : host.stage->objArray)
        if (body->className == "puffet.puzzles.Exit")
            text += body->collidable ? "exit open; " : "exit shut; ";
    if (host.stage->cameraTarget && host.stage->cameraTarget->hasRef("invincible"))
        text +=
            "invincible for " +
            std::to_string(puffet::PuffetStage::_puffetInvincibleOff - puffet::PuffetStage::_puffetMoves) +
            " moves; ";
    text += "gravity " + keyName(puffet::PuffetKeyController::currentGravity);
    if (puffet::PuffetStage::_maxMoves > 0)
        text += "; moves " + std::to_string(puffet::PuffetStage::_puffetMoves);
    return text;
}

bool LevelSession::tookEvery(const std::string& type) const {
    bool any = false;
    for (const auto& body : host.stage->objArray) {
        if (body->className != type) continue;
        const auto* hidden = zarn::classCast<const puffet::triggers::AchievementTrigger>(body.get());
        if (!(hidden ? hidden->taken : body->isDead)) return false;
        any = true;
    }
    return any;
}

uint64_t LevelSession::stateHash() const {
    return textHash(describeState());
}

namespace {

// The statics the level's objects share and the host's records, each beside its place in a snapshot:
// one list for taking a snapshot and for putting it back.
template <class Saved, class Visit>
void eachShared(Saved& saved, puffet::HeadlessLevelHost& host, Visit visit) {
    using puffet::PuffetKeyController, puffet::Tracking;
    visit(PuffetKeyController::keys, saved.keys);
    visit(PuffetKeyController::currentGravity, saved.currentGravity);
    visit(Tracking::keyLog, saved.keyLog);
    visit(Tracking::keyLogCheck, saved.keyLogCheck);
    visit(Tracking::timeLog, saved.timeLog);
    visit(Tracking::movesThisLevel, saved.movesThisLevel);
    visit(Tracking::turnsThisLevel, saved.turnsThisLevel);
    visit(Tracking::deathsThisLevel, saved.deathsThisLevel);
    visit(puffet::puzzles::Star::starsInLevel, saved.starsInLevel);
    visit(puffet::puzzles::Star::starsCollected, saved.starsCollected);
    visit(puffet::blocks::ColourClear::colorClearsInLevel, saved.colorClearsInLevel);
    visit(puffet::PuffetEnemy::enemiesKilled, saved.enemiesKilled);
    visit(platform::Random::gameplay(), saved.gameplay);
    visit(platform::Random::cosmetic(), saved.cosmetic);
    visit(host.records, saved.records);
    visit(host.overlays, saved.overlays);
    visit(host.achievements, saved.achievements);
    visit(host.overlayTimes, saved.overlayTimes);
    visit(host.restarts, saved.restarts);
    visit(host.ends, saved.ends);
    visit(host.timekeeper().levelStartTime, saved.levelStartTime);
    visit(host.timekeeper().levelTime, saved.levelTime);
    visit(host.timekeeper().gameStartTime, saved.gameStartTime);
    visit(host.timekeeper().gameTime, saved.gameTime);
    visit(host.timekeeper().timerIsRunning, saved.timerIsRunning);
}

// A moment as bytes: every value exactly as it stands, numbers bit for bit.
class MomentBytes {
public:
    std::string bytes;

    void add(double v) { _raw(v); }
    void add(int64_t v) { _raw(v); }
    void add(int32_t v) { _raw(v); }
    void add(uint32_t v) { _raw(v); }
    void add(bool v) { _raw(v); }
    void add(const void* p) { _raw(p); }
    void add(const std::string& v) {
        add(int64_t(v.size()));
        bytes += v;
    }
    void add(const platform::Point& p) { add(p.x), add(p.y); }
    void add(const platform::Rectangle& r) { add(r.x), add(r.y), add(r.width), add(r.height); }
    void add(const zarn::Range& r) { add(r.lowerLimit), add(r.upperLimit); }
    void add(const zarn::BlockedSides& b) { add(b.lower), add(b.upper); }
    // A stream's next draw stands for its state.
    void add(platform::Random stream) { _raw(stream.nextU64()); }
    void add(const puffet::LevelRecord& record) { add(record.completed); }
    template <size_t N> void add(const std::array<bool, N>& flags) {
        for (bool flag : flags)
            add(flag);
    }
    template <class T> void add(const std::vector<T>& list) {
        add(int64_t(list.size()));
        for (const auto& item : list)
            add(item);
    }

private:
    template <class T> void _raw(const T& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
};

// What level objects count or remember from frame to frame beyond the body they are: enemies' step
// cycles and waits, the character's buffered arrow, switches, buttons, grabs and portal locks.
void addCountersOf(const zarn::ZarnObj& body, MomentBytes& moment) {
    if (const auto* block = zarn::classCast<const puffet::PuffetBlock>(&body))
        moment.add(block->_switchState), moment.add(block->_switchable);
    if (const auto* enemy = zarn::classCast<const puffet::PuffetEnemy>(&body)) {
        moment.add(enemy->dirArrayCurrent), moment.add(enemy->dirCurrent);
        moment.add(enemy->waitBetweenMoves), moment.add(enemy->waitTimer);
    }
    if (const auto* chaser = zarn::classCast<const puffet::enemies::Chaser>(&body))
        moment.add(chaser->dirToMove);
    if (const auto* laser = zarn::classCast<const puffet::enemies::Laser>(&body))
        moment.add(laser->laserDir), moment.add(laser->distanceCount);
    if (const auto* puncher = zarn::classCast<const puffet::enemies::Puncher>(&body))
        moment.add(puncher->distanceCount);
    if (const auto* squisher = zarn::classCast<const puffet::enemies::Squisher>(&body))
        moment.add(squisher->hasDoneInit), moment.add(squisher->gravState);
    if (const auto* player = zarn::classCast<const puffet::players::Player>(&body)) {
        moment.add(player->lastPlayerKey), moment.add(player->lastPlayerMove);
        moment.add(player->doorTriggered);
    }
    if (const auto* field = zarn::classCast<const puffet::puzzles::GrabField>(&body))
        moment.add(field->hasGrabbed);
    if (const auto* pipe = zarn::classCast<const puffet::puzzles::Pipe>(&body)) moment.add(pipe->hasGrabbed);
    if (const auto* portal = zarn::classCast<const puffet::puzzles::Portal>(&body)) moment.add(portal->inUse);
    if (const auto* control = zarn::classCast<const puffet::puzzles::Switch>(&body))
        moment.add(control->currentState);
    if (const auto* piston = zarn::classCast<const puffet::puzzles::WeightedPiston>(&body))
        moment.add(piston->isTweening), moment.add(piston->laserDir);
}

} // namespace

std::string LevelSession::_moment(bool whole) {
    const puffet::PuffetStage& stage = *host.stage;
    MomentBytes moment;
    // The clock's milliseconds grow by 16 or 17 a frame in a cycle of three frames.
    moment.add(int64_t(runtime.clock.steps % 3));
    for (const auto& [id, timer] : runtime.timers.snapshot().timers) {
        moment.add(int64_t(timer.due - runtime.now()));
        moment.add(int64_t(timer.period));
        moment.add(std::string(timer.callback.target_type().name()));
    }
    moment.add(puffet::PuffetKeyController::keys);
    if (!whole) {
        for (const auto& body : stage.dynamicArray)
            moment.add(static_cast<const void*>(body.get())), moment.add(body->_x), moment.add(body->_y);
        return std::move(moment.bytes);
    }
    const zarn::BodyList* lists[] = {&stage.objArray, &stage.staticArray, &stage.dynamicArray};
    for (const zarn::BodyList* list : lists) {
        moment.add(int64_t(list->size()));
        for (const auto& held : *list) {
            const zarn::ZarnObj& body = *held;
            moment.add(static_cast<const void*>(&body));
            moment.add(body.className);
            moment.add(body.rect()), moment.add(body._rect), moment.add(body.x()), moment.add(body.y());
            moment.add(body._x), moment.add(body._y), moment.add(body.vecX()), moment.add(body.vecY());
            moment.add(body.gravityAffected), moment.add(body.atRest), moment.add(body.atRestCount);
            moment.add(body.collidable), moment.add(body.visible), moment.add(body.isDead);
            moment.add(int64_t(body.objType())), moment.add(int64_t(body.colType()));
            moment.add(body.movementVector), moment.add(body.posOld), moment.add(body.posNew);
            moment.add(body.trueVector), moment.add(body.lastPos);
            moment.add(body._vecXrange), moment.add(body._vecYrange);
            moment.add(*body._vecXrangeMod), moment.add(*body._vecYrangeMod);
            moment.add(body.refs), moment.add(body.exceptions), moment.add(int64_t(body.affectors.size()));
            moment.add(int64_t(body.affectList.size()));
            for (const auto& touched : body.affectList)
                moment.add(static_cast<const void*>(touched.get()));
            addCountersOf(body, moment);
        }
    }
    moment.add(stage.gravity), moment.add(stage.paused), moment.add(stage.isPlayingIn);
    moment.add(stage.ended()), moment.add(stage.won()), moment.add(int64_t(stage.stateArray.size()));
    moment.add(static_cast<const void*>(stage.currentSwitch.get()));
    moment.add(static_cast<const void*>(stage.currentPortal.get()));
    using S = puffet::PuffetStage;
    moment.add(S::_movementBlocked), moment.add(S::_pistonsMoving), moment.add(S::_puffetIsGrabbed);
    moment.add(S::_enemiesToWin), moment.add(S::_clearColoursToWin), moment.add(int64_t(S::_puffetMoves));
    moment.add(int64_t(S::_maxMoves)), moment.add(int64_t(S::_puffetInvincibleOff)), moment.add(S::_shaking);
    moment.add(int64_t(S::lastKey)), moment.add(int64_t(S::_puffetsMoving));
    static const Snapshot none;
    eachShared(none, host, [&](const auto& live, const auto&) {
        if constexpr (std::is_same_v<std::decay_t<decltype(live)>, platform::Random>)
            if (&live == &platform::Random::cosmetic()) return;
        moment.add(live);
    });
    moment.add(describeState());
    return std::move(moment.bytes);
}

std::optional<LevelSession::Snapshot> LevelSession::snapshot() {
    const puffet::PuffetStage& stage = *host.stage;
    Snapshot saved;
    saved.runtime = runtime.snapshot();
    saved.display = runtime.stage->snapshotTree();
    saved.bus = zarn::EventManager::snapshot();
    saved.stage = stage.snapshot();
    // Every body the world holds or has just let go of, once each.
    std::vector<const zarn::ZarnObj*> seen;
    const zarn::BodyList* lists[] = {&stage.objArray, &stage.staticArray, &stage.dynamicArray,
                                     &saved.stage.world.retired};
    for (const zarn::BodyList* list : lists)
        for (const auto& body : *list) {
            if (std::find(seen.begin(), seen.end(), body.get()) != seen.end()) continue;
            seen.push_back(body.get());
            const zarn::BodyCopy* copying = host.registry.copyOf(*body);
            if (!copying) return std::nullopt;
            saved.bodies.push_back({body, copying->copy(*body), copying});
        }
    // Animated pictures on the stage and those of bodies off it: some are read by the level's logic.
    std::vector<const platform::DisplayObject*> pictures;
    const auto keepPicture = [&](const std::shared_ptr<platform::DisplayObject>& node) {
        auto* animated = zarn::classCast<zarn::rendering::AnimatedBitmap>(node.get());
        if (!animated || std::find(pictures.begin(), pictures.end(), animated) != pictures.end()) return;
        pictures.push_back(animated);
        saved.pictures.push_back(animated->keepState());
    };
    for (const auto& node : saved.display.nodes)
        keepPicture(node.node);
    for (const auto& body : saved.bodies)
        if (body.body->sprite) keepPicture(body.body->sprite);
    eachShared(saved, host, [](const auto& live, auto& kept) { kept = live; });
    return saved;
}

void LevelSession::restore(const Snapshot& saved) {
    // The level put back is the live one, whichever session was live before.
    puffet::PuffetStage::instance = host.stage.get();
    puffet::PuffetStage::core = &host;
    puffet::PuffetKeyController::core = &host;
    runtime.restore(saved.runtime);
    runtime.stage->restoreTree(saved.display);
    for (const auto& putBack : saved.pictures)
        putBack();
    zarn::EventManager::restore(saved.bus);
    host.stage->restore(saved.stage);
    for (const auto& body : saved.bodies)
        body.copying->putBack(*body.body, *body.copy);
    eachShared(saved, host, [](auto& live, const auto& kept) { live = kept; });
}

} // namespace levelcheck
