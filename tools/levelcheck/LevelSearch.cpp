#include "levelcheck/LevelSearch.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

namespace levelcheck {

namespace {

struct Node {
    std::vector<int> keys;
    uint64_t hash = 0;
    std::vector<size_t> next; // settled successors, by node index
    bool won = false;         // a key from here wins
    // The world in this state, kept while the state waits to be expanded; without one (past the
    // search's budget of kept worlds) the state is reached by playing its keys from the start.
    std::shared_ptr<const LevelSession::Snapshot> world;
};

// The level's session and a way back to any state of the search: a kept world is put back, a state
// without one is played again from the settled start.
class Worlds {
public:
    Worlds(const std::string& mapText, const LevelSession::Options& options, bool replayOnly)
        : _mapText(mapText), _options(options), _replayOnly(replayOnly) {
        _session = std::make_unique<LevelSession>(mapText, options);
    }

    LevelSession& session() { return *_session; }

    // The settled start; false when the level does not build and settle.
    bool start() {
        if (!_session->host.problems.empty() || _session->start() != Outcome::Settled) return false;
        if (!_replayOnly) _start = _session->snapshot();
        return true;
    }

    // The world of the state, or the state played again from the start (false when that no longer
    // settles, which a deterministic level never does).
    bool enter(const Node& node) {
        if (node.world) {
            _session->restore(*node.world);
            return true;
        }
        if (_start)
            _session->restore(*_start);
        else {
            _session.reset(); // one session at a time: a host's end resets the statics the next one uses
            _session = std::make_unique<LevelSession>(_mapText, _options);
            if (_session->start() != Outcome::Settled) return false;
        }
        for (int key : node.keys)
            if (_session->press(key) != Outcome::Settled) return false;
        return true;
    }

    std::shared_ptr<const LevelSession::Snapshot> keep() const {
        if (!_start) return nullptr;
        auto saved = _session->snapshot();
        return saved ? std::make_shared<const LevelSession::Snapshot>(std::move(*saved)) : nullptr;
    }

private:
    const std::string& _mapText;
    const LevelSession::Options& _options;
    const bool _replayOnly;
    std::unique_ptr<LevelSession> _session;
    std::optional<LevelSession::Snapshot> _start; // none when a body cannot be copied
};

// States from which no path reaches a winning key.
size_t countDeadEnds(const std::vector<Node>& nodes) {
    std::vector<std::vector<size_t>> previous(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t j : nodes[i].next)
            previous[j].push_back(i);
    std::vector<bool> reaches(nodes.size(), false);
    std::deque<size_t> back;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].won) {
            reaches[i] = true;
            back.push_back(i);
        }
    while (!back.empty()) {
        const size_t i = back.front();
        back.pop_front();
        for (size_t p : previous[i])
            if (!reaches[p]) {
                reaches[p] = true;
                back.push_back(p);
            }
    }
    return size_t(std::count(reaches.begin(), reaches.end(), false));
}

} // namespace

SearchResult searchLevel(const std::string& mapText, const LevelSession::Options& options,
                         const SearchLimits& limits) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    SearchResult result;
    if (limits.keys.empty()) {
        result.failure = "the search needs at least one key";
        return result;
    }

    std::unique_ptr<Worlds> worlds;
    try {
        worlds = std::make_unique<Worlds>(mapText, options, limits.replayOnly);
    } catch (const std::exception& e) {
        result.failure = std::string("the level does not build: ") + e.what();
        return result;
    }
    if (!worlds->start()) {
        result.failure = "the level does not build and settle";
        return result;
    }

    std::vector<Node> nodes{Node{}};
    nodes[0].world = worlds->keep();
    nodes[0].hash = worlds->session().stateHash();
    std::unordered_map<uint64_t, size_t> seen{{nodes[0].hash, 0}};
    std::deque<size_t> queue{0};
    size_t kept = nodes[0].world ? 1 : 0;
    const auto beyondDepth = [&](size_t keys) { return limits.maxDepth > 0 && keys >= limits.maxDepth; };
    bool cutShort = false;
    while (!queue.empty()) {
        if (result.solvable && !limits.exploreAll) break;
        if (nodes.size() >= limits.maxStates || elapsed() > limits.maxSeconds) {
            cutShort = result.limitReached = true;
            break;
        }
        const size_t index = queue.front();
        queue.pop_front();
        if (beyondDepth(nodes[index].keys.size())) {
            cutShort = true;
            continue;
        }
        // A key that leaves the state as it was leaves the world in it: the next key is pressed there,
        // and the world goes back to the state only after a key that changed it.
        bool inState = false, pressedSince = false;
        for (int key : limits.keys) {
            if (!inState) {
                if (!worlds->enter(nodes[index])) break;
                pressedSince = false;
            }
            const Outcome outcome = worlds->session().press(key);
            const uint64_t hash = outcome == Outcome::Settled ? worlds->session().stateHash() : 0;
            const bool changed = outcome != Outcome::Settled || hash != nodes[index].hash;
            inState = !changed;
            const bool afterOthers = pressedSince;
            pressedSince = true;
            if (outcome == Outcome::Won) {
                if (!limits.mustTake.empty() && !worlds->session().tookEvery(limits.mustTake)) continue;
                nodes[index].won = true;
                if (!result.solvable) {
                    result.solvable = true;
                    result.keys = nodes[index].keys;
                    result.keys.push_back(key);
                }
                continue;
            }
            if (outcome == Outcome::Died) ++result.deaths;
            if (outcome != Outcome::Settled) continue;
            auto [found, inserted] = seen.try_emplace(hash, nodes.size());
            if (inserted) {
                Node child;
                child.keys = nodes[index].keys;
                child.keys.push_back(key);
                child.hash = hash;
                // The state is its keys: after other keys, its world is the key pressed from the state
                // itself (without a world it is played again from the start when its turn comes). A state
                // at the depth bound is never expanded and needs no world.
                if (!beyondDepth(child.keys.size()) && kept < limits.maxKeptWorlds &&
                    (!afterOthers ||
                     (worlds->enter(nodes[index]) && worlds->session().press(key) == Outcome::Settled))) {
                    child.world = worlds->keep();
                    kept += child.world ? 1 : 0;
                    if (afterOthers) child.hash = worlds->session().stateHash();
                }
                nodes.push_back(std::move(child));
                queue.push_back(found->second);
            }
            if (found->second != index) nodes[index].next.push_back(found->second);
        }
        if (nodes[index].world) --kept;
        nodes[index].world.reset();
    }
    result.statesExplored = nodes.size();
    result.complete = !cutShort && queue.empty();
    if (result.complete) result.deadEnds = countDeadEnds(nodes);
    result.seconds = elapsed();
    return result;
}

} // namespace levelcheck
