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

// In a worker process, a fork of the settled start of the level: the state's keys replayed, then each
// of the search's keys tried in a fork of that.
StepBatch expand(LevelSession& session, const std::vector<int>& keys, const std::vector<int>& tried) {
    StepBatch batch;
    for (int key : keys)
        if (session.press(key) != Outcome::Settled) return batch;
    batch.replayed = true;
    std::pair<pid_t, int> children[MAX_KEYS];
    for (size_t k = 0; k < tried.size(); ++k)
        children[k] = spawn([&](int fd) {
            Step step;
            step.outcome = int32_t(session.press(tried[k]));
            step.hash = session.stateHash();
            writeAll(fd, &step, sizeof step);
        });
    for (size_t k = 0; k < tried.size(); ++k)
        collect(children[k], batch.steps[k]);
    return batch;
}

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
    if (!root->problems.empty() || root->start() != Outcome::Settled) {
        result.failure = "the level does not build and settle";
        return result;
    }
    const uint64_t rootHash = root->stateHash();

    std::vector<Node> nodes{Node{}};
    std::unordered_map<uint64_t, size_t> seen{{rootHash, 0}};
    std::deque<size_t> queue{0};
    const int jobs = std::max(1, limits.jobs);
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
            if (limits.maxDepth > 0 && nodes[index].keys.size() >= limits.maxDepth) {
                cutShort = true;
                continue;
            }
            batch.push_back(index);
        }
        if (batch.empty()) continue;
        std::vector<std::pair<pid_t, int>> workers;
        for (size_t index : batch) {
            const std::vector<int> keys = nodes[index].keys;
            workers.push_back(spawn([&](int fd) {
                const StepBatch steps = expand(*root, keys, limits.keys);
                writeAll(fd, &steps, sizeof steps);
            }));
        }
        for (size_t b = 0; b < batch.size(); ++b) {
            StepBatch steps;
            if (!collect(workers[b], steps) || !steps.replayed) continue;
            const size_t index = batch[b];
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
