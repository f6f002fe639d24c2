/*
 * Moves numeric properties along a fixed-step clock, keeping every tween in one map by id. to()
 * files a tween, advance() visits the ids present when the step begins, and _start() builds the
 * writers that later steps feed with eased progress. Callbacks may create or end tweens, so ids
 * are carried across them and looked up again. Killing, finishing, overwriting and an expired
 * guard all end in _erase(), which also takes the tween out of its group.
 */
#include "platform/Tweens.h"

#include <algorithm>
#include <set>

namespace platform {

namespace {
constexpr double EPSILON = 1e-9; // seconds; absorbs rounding in step counts over 60
} // namespace

Tweens::~Tweens() {
    // Groups would otherwise keep entries for a scheduler that is gone. No callback runs.
    for (auto& [id, tween] : _tweens)
        if (tween.options->group) tween.options->group->_remove(this, id);
}

TweenId Tweens::to(TweenTarget target, double seconds, std::vector<TweenProperty> properties,
                   TweenOptions options) {
    if (options.overwrite == Overwrite::All)
        for (TweenId other : _idsOf(target.key))
            kill(other);
    TweenId id = _nextId++;
    // Read before the options are moved from below.
    TaskGroup* group = options.group;
    double delay = std::max(0.0, options.delay);
    _tweens.emplace(id, Tween{target.key,
                              std::move(target.guard),
                              _clock.steps,
                              delay,
                              std::max(0.0, seconds),
                              std::move(properties),
                              std::make_shared<const TweenOptions>(std::move(options)),
                              false,
                              {}});
    if (group) group->_add(this, id);
    // The callbacks run before the caller has the id, which may then already name nothing.
    if (seconds <= 0 && delay <= 0) _finish(id);
    return id;
}

void Tweens::kill(TweenId id) {
    auto it = _tweens.find(id);
    if (it != _tweens.end()) _erase(it);
}

void Tweens::killTweensOf(const void* key, bool complete) {
    // A copied list, since completing runs callbacks that can change the map; ids ended meanwhile
    // are skipped.
    for (TweenId id : _idsOf(key)) {
        if (complete)
            _finish(id);
        else
            kill(id);
    }
}

bool Tweens::isTweening(const void* key) const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [key](auto& entry) { return entry.second.key == key; });
}

std::vector<TweenId> Tweens::_idsOf(const void* key) const {
    std::vector<TweenId> ids;
    for (auto& [id, tween] : _tweens)
        if (tween.key == key) ids.push_back(id);
    return ids;
}

void Tweens::advance() {
    std::vector<TweenId> ids;
    ids.reserve(_tweens.size());
    for (auto& entry : _tweens)
        ids.push_back(entry.first);

    for (TweenId id : ids) {
        if (!_alive(id)) continue;
        Tween& tween = _tweens.at(id);
        // At 60 steps a second, a tween made at step 100 with a 0.5 second delay has elapsed 0 at
        // step 130.
        double elapsed =
            double(_clock.steps - tween.createdStep) / FrameClock::STEPS_PER_SECOND - tween.delay;
        if (elapsed < -EPSILON) continue;
        // Tested before starting, so a zero duration never reaches the division below; _finish()
        // starts the tween itself if needed.
        if (elapsed >= tween.duration - EPSILON) {
            _finish(id);
            continue;
        }
        if (!tween.started && !_start(id)) continue;
        Tween& running = _tweens.at(id);
        double progress = running.options->ease(std::max(0.0, elapsed) / running.duration);
        for (auto& [name, write] : running.writers)
            write(progress);
        _run(id, &TweenOptions::onUpdate);
    }
}

bool Tweens::_alive(TweenId id) {
    auto it = _tweens.find(id);
    if (it == _tweens.end()) return false;
    if (!it->second.guard.expired()) return true;
    _erase(it);
    return false;
}

bool Tweens::_start(TweenId id) {
    Tween& tween = _tweens.at(id);
    // Set before any callback, so an onStart that completes its own tween does not start it twice.
    tween.started = true;
    if (tween.options->overwrite == Overwrite::Auto) _overwriteRunning(id);
    for (auto& property : tween.properties)
        tween.writers.emplace_back(property.name, property.begin());
    return _run(id, &TweenOptions::onStart);
}

void Tweens::_overwriteRunning(TweenId id) {
    const Tween& tween = _tweens.at(id);
    std::set<std::string> names;
    for (auto& property : tween.properties)
        names.insert(property.name);
    for (TweenId other : _idsOf(tween.key)) {
        auto it = _tweens.find(other);
        // A tween still in its delay keeps its properties.
        if (other == id || !it->second.started) continue;
        auto& writers = it->second.writers;
        auto before = writers.size();
        std::erase_if(writers, [&names](auto& writer) { return names.contains(writer.first); });
        // A tween that had no writers to begin with, only callbacks, is left running.
        if (writers.empty() && before > 0) _erase(it);
    }
}

void Tweens::_finish(TweenId id) {
    if (!_alive(id)) return;
    if (!_tweens.at(id).started && !_start(id)) return;
    for (auto& [name, write] : _tweens.at(id).writers)
        write(1.0);
    // An onUpdate that kills the tween also prevents onComplete.
    if (!_run(id, &TweenOptions::onUpdate)) return;
    auto it = _tweens.find(id);
    // This share keeps the callback alive after the erase, which comes first so that onComplete
    // finds the tween already gone.
    auto options = it->second.options;
    _erase(it);
    if (options->onComplete) options->onComplete();
}

bool Tweens::_run(TweenId id, std::function<void()> TweenOptions::*callback) {
    // Held here, since the callback may end its own tween.
    auto options = _tweens.at(id).options;
    if (auto& call = (*options).*callback) call();
    return _alive(id);
}

void Tweens::_erase(Iterator it) {
    if (it->second.options->group) it->second.options->group->_remove(this, it->first);
    _tweens.erase(it);
}

} // namespace platform
