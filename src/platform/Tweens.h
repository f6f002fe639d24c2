#pragma once

#include "platform/Easing.h"
#include "platform/FrameClock.h"
#include "platform/Guard.h"
#include "platform/TaskGroup.h"
#include "platform/TweenProperty.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

using TweenId = uint64_t; // 0 is never a tween

// What a new tween does to the other tweens of its target.
enum class Overwrite {
    None, // nothing: tweens of the same property all write, the newest last
    Auto, // when it starts, it takes its properties away from the running tweens of the target; one left
          // with none ends without completing
    All,  // when it is created, every other tween of the target ends without completing
};

struct TweenOptions {
    double delay = 0; // seconds
    EaseFn ease = ease::DEFAULT;
    std::function<void()> onStart = nullptr, onUpdate = nullptr, onComplete = nullptr;
    Overwrite overwrite = Overwrite::Auto;
    TaskGroup* group = nullptr;
};

// Whose properties a tween animates: `key` names the target for overwriting, killing and completing;
// `guard` keeps the tween from outliving it. A shared_ptr gives both; an aliasing shared_ptr names a
// member (a block's rectangle) guarded by its owner.
struct TweenTarget {
    const void* key = nullptr;
    Guard guard;

    TweenTarget(const void* key, Guard guard = {}) : key(key), guard(std::move(guard)) {}
    template <class T> TweenTarget(const std::shared_ptr<T>& target) : key(target.get()), guard(target) {}
};

// Tweens of numeric properties over seconds of the fixed-step clock. Each step advances, in creation
// order, the tweens that exist when the step reaches its tween phase; one made by a tween callback first
// moves on the next step. A tween starts (onStart, overwriting) on the first step at or after its delay.
// A tween of zero duration and no delay applies at once, callbacks included.
class Tweens : public TaskScheduler {
public:
    explicit Tweens(const FrameClock& clock) : _clock(clock) {}
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;
    ~Tweens();

    TweenId to(TweenTarget target, double seconds, std::vector<TweenProperty> properties,
               TweenOptions options = {});
    // Ends a tween where it stands; no callback runs.
    void kill(TweenId id);
    // Ends every tween of the target; with `complete`, each first jumps to its end and completes
    // (starting first when still in its delay).
    void killTweensOf(const void* key, bool complete = false);
    bool isTweening(const void* key) const;
    size_t size() const { return _tweens.size(); }

    void advance();

    void cancelTask(uint64_t id) override { kill(id); }

private:
    struct Tween {
        const void* key;
        Guard guard;
        int64_t createdStep;
        double delay, duration; // seconds
        std::vector<TweenProperty> properties;
        std::shared_ptr<const TweenOptions> options; // shared, so callbacks run without copies
        bool started = false;
        std::vector<std::pair<std::string, TweenProperty::Writer>> writers; // once started
    };

public:
    // Every tween as it stands, to be put back later (between steps only). Ids go on growing across a
    // put-back, so an id something kept from a later moment names no tween of the earlier one.
    struct Snapshot {
        std::map<TweenId, Tween> tweens;
    };
    Snapshot snapshot() const { return {_tweens}; }
    void restore(const Snapshot& saved) { _tweens = saved.tweens; }

private:
    using Iterator = std::map<TweenId, Tween>::iterator;

    bool _start(TweenId id);
    void _overwriteRunning(TweenId id);
    bool _run(TweenId id, std::function<void()> TweenOptions::*callback);
    bool _alive(TweenId id);
    void _finish(TweenId id);
    void _erase(Iterator it);
    std::vector<TweenId> _idsOf(const void* key) const;

    const FrameClock& _clock;
    std::map<TweenId, Tween> _tweens; // ids grow, so this is creation order
    TweenId _nextId = 1;
};

} // namespace platform
