#include "levelcheck/LevelSearch.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>

namespace levelcheck {

namespace {

// What one key did to one state, as a forked world reports it.
struct Step {
    int32_t outcome = int32_t(Outcome::TimedOut);
    uint64_t hash = 0;
};

constexpr size_t MAX_KEYS = 8;
// Batches of states being expanded at once: the one the search waits for and those after it.
constexpr int BATCHES_AHEAD = 4;

struct StepBatch {
    bool replayed = false; // the state's keys played back to a settled world
    Step steps[MAX_KEYS];
};

bool writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written <= 0) return false;
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

bool readAll(int fd, void* data, size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got <= 0) return false;
        bytes += got;
        size -= size_t(got);
    }
    return true;
}

// Runs `work` in a child process and returns its pid and the read end of its result pipe.
template <typename Work> std::pair<pid_t, int> spawn(Work work) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        work(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {-1, -1};
    }
    return {pid, fds[0]};
}

template <typename Result> bool collect(std::pair<pid_t, int> child, Result& result) {
    const bool ok = child.second >= 0 && readAll(child.second, &result, sizeof result);
    if (child.second >= 0) close(child.second);
    if (child.first > 0) waitpid(child.first, nullptr, 0);
    return ok;
}

// The keys from `first` on pressed one after another in this world for as long as each leaves the
// state as it was (same hash, settled): a key that changes nothing needs no fresh copy of the world.
// Returns the index after the last key pressed.
size_t pressWhileUnchanged(LevelSession& session, uint64_t hash, const std::vector<int>& keys, size_t first,
                           Step* steps) {
    size_t k = first;
    while (k < keys.size()) {
        Step& step = steps[k++];
        step.outcome = int32_t(session.press(keys[k - 1]));
        step.hash = session.stateHash();
        if (Outcome(step.outcome) != Outcome::Settled || step.hash != hash) break;
    }
    return k;
}

// What a copy of the worker's world reports: the keys it pressed, up to `end`.
struct Chain {
    uint32_t end = 0;
    Step steps[MAX_KEYS];
};

// In a worker process, a fork of the settled start of the level: the state's keys replayed, then each of
// the search's keys tried. Forking costs far more than a key press (a copy of every mapping of the
// process), so a copy is made only for a key that may change the world, and the last key uses the
// worker's own world.
StepBatch expand(LevelSession& session, const std::vector<int>& path, const std::vector<int>& keys) {
    StepBatch batch;
    for (int key : path)
        if (session.press(key) != Outcome::Settled) return batch;
    batch.replayed = true;
    const uint64_t hash = session.stateHash();
    size_t next = 0;
    while (next + 1 < keys.size()) {
        Chain chain;
        const auto copy = spawn([&](int fd) {
            Chain pressed;
            pressed.end = uint32_t(pressWhileUnchanged(session, hash, keys, next, pressed.steps));
            writeAll(fd, &pressed, sizeof pressed);
        });
        if (!collect(copy, chain) || chain.end <= next || chain.end > keys.size()) {
            ++next; // the copy died: its key stays timed out
            continue;
        }
        std::copy(chain.steps + next, chain.steps + chain.end, batch.steps + next);
        next = chain.end;
    }
    if (next < keys.size()) pressWhileUnchanged(session, hash, keys, next, batch.steps);
    return batch;
}

// Workers running ahead of the breadth-first order: a state's expansion does not depend on when it
// is made, so the states next in the queue are expanded while earlier ones finish, and their results
// are taken in queue order, exactly as if each batch had waited for the one before.
class Workers {
public:
    Workers(LevelSession& root, const std::vector<int>& keys) : _root(root), _keys(keys) {}
    ~Workers() {
        for (auto& [index, child] : _running) {
            StepBatch ignored;
            collect(child, ignored);
        }
    }

    size_t running() const { return _running.size(); }
    bool started(size_t index) const { return _running.count(index) > 0; }
    void start(size_t index, const std::vector<int>& path) {
        if (started(index)) return;
        _running[index] = spawn([&](int fd) {
            const StepBatch steps = expand(_root, path, _keys);
            writeAll(fd, &steps, sizeof steps);
        });
    }
    // The expansion of the state; not replayed when its worker failed.
    StepBatch finish(size_t index, const std::vector<int>& path) {
        start(index, path);
        StepBatch steps;
        if (!collect(_running[index], steps)) steps = StepBatch{};
        _running.erase(index);
        return steps;
    }

private:
    LevelSession& _root;
    const std::vector<int>& _keys;
    std::unordered_map<size_t, std::pair<pid_t, int>> _running;
};

struct Node {
    std::vector<int> keys;
    std::vector<size_t> next; // settled successors, by node index
    bool won = false;         // a key from here wins
};

} // namespace

SearchResult searchLevel(const std::string& mapText, const LevelSession::Options& options,
                         const SearchLimits& limits) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    SearchResult result;
    if (limits.keys.empty() || limits.keys.size() > MAX_KEYS) {
        result.failure = "the search needs one to eight keys";
        return result;
    }

    // The level is built and played in once; every worker is a fork of this settled start.
    std::unique_ptr<LevelSession> root;
    try {
        root = std::make_unique<LevelSession>(mapText, options);
    } catch (const std::exception& e) {
        result.failure = std::string("the level does not build: ") + e.what();
        return result;
    }
    if (!root->host.problems.empty() || root->start() != Outcome::Settled) {
        result.failure = "the level does not build and settle";
        return result;
    }
    const uint64_t rootHash = root->stateHash();

    std::vector<Node> nodes{Node{}};
    std::unordered_map<uint64_t, size_t> seen{{rootHash, 0}};
    std::deque<size_t> queue{0};
    const int jobs = std::max(1, limits.jobs);
    const auto beyondDepth = [&](size_t index) {
        return limits.maxDepth > 0 && nodes[index].keys.size() >= limits.maxDepth;
    };
    Workers workers(*root, limits.keys);
    bool cutShort = false;
    while (!queue.empty()) {
        if (result.solvable && !limits.exploreAll) break;
        if (nodes.size() >= limits.maxStates || elapsed() > limits.maxSeconds) {
            cutShort = result.limitReached = true;
            break;
        }
        // Up to `jobs` states expanded side by side; they all come from the front of the queue, so the
        // order of discovery stays breadth-first.
        std::vector<size_t> batch;
        while (!queue.empty() && int(batch.size()) < jobs) {
            const size_t index = queue.front();
            queue.pop_front();
            if (beyondDepth(index)) {
                cutShort = true;
                continue;
            }
            batch.push_back(index);
        }
        if (batch.empty()) continue;
        for (size_t index : batch)
            workers.start(index, nodes[index].keys);
        // The states that the next batches will take, while this one is played out.
        for (auto ahead = queue.begin();
             ahead != queue.end() && int(workers.running()) < BATCHES_AHEAD * jobs; ++ahead)
            if (!beyondDepth(*ahead)) workers.start(*ahead, nodes[*ahead].keys);
        for (size_t index : batch) {
            const StepBatch steps = workers.finish(index, nodes[index].keys);
            if (!steps.replayed) continue;
            for (size_t k = 0; k < limits.keys.size(); ++k) {
                const Step& step = steps.steps[k];
                const auto outcome = Outcome(step.outcome);
                if (outcome == Outcome::Won) {
                    nodes[index].won = true;
                    if (!result.solvable) {
                        result.solvable = true;
                        result.keys = nodes[index].keys;
                        result.keys.push_back(limits.keys[k]);
                    }
                    continue;
                }
                if (outcome == Outcome::Died) ++result.deaths;
                if (outcome != Outcome::Settled) continue;
                auto [found, inserted] = seen.try_emplace(step.hash, nodes.size());
                if (inserted) {
                    Node child;
                    child.keys = nodes[index].keys;
                    child.keys.push_back(limits.keys[k]);
                    nodes.push_back(std::move(child));
                    queue.push_back(found->second);
                }
                if (found->second != index) nodes[index].next.push_back(found->second);
            }
        }
    }
    result.statesExplored = nodes.size();
    result.complete = !cutShort && queue.empty();
    if (result.complete) {
        // Dead ends: states from which no path reaches a winning key.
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
        result.deadEnds = size_t(std::count(reaches.begin(), reaches.end(), false));
    }
    result.seconds = elapsed();
    return result;
}

} // namespace levelcheck
