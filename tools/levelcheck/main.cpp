// levelcheck: searches each level map for its shortest winning sequence of player keys in the real
// level stage, prints a table, and optionally writes each solution as a playback recording.
//
//   levelcheck [--levels N] [--states N] [--seconds S] [--solutions DIR] [--keys] [--dead-ends] [--replay]
//              [--ignore SPEC]... [--take TYPE] map.tmx...
//   levelcheck --trace "RIGHT,A,UP" map.tmx
//   levelcheck --preview out.png map.tmx
//
// --trace plays the given keys in the one map and prints the state after each; that is how a level
// is worked on; --preview draws the level with its art after the play-in. --dead-ends explores every state
// past the first win, which counts the states from which the level can no longer be won. Levels are checked N
// at a time (--levels, default one per core), each in a process of its own. --replay reaches every state by
// playing its keys again in a freshly built level instead of putting a kept world back: slow, and the plain
// reference the kept worlds must agree with. --ignore takes an idea out of every level: "turns" (A, D, W and
// S are never pressed), "solid:TYPE" (each object of that type becomes a wall) or "remove:TYPE" (those
// objects are left out); it may be given more than once. --take TYPE counts a win only after every object of
// that type is taken (a hidden item: its shortest such win shows it reachable and how far off the way it
// lies). Exit status 1 when a level is unsolvable or its search stops at a bound first ("limit").
#include "levelcheck/LevelReport.h"
#include "levelcheck/PlaybackRecording.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Arguments {
    int levelsAtOnce = int(std::max(1u, std::thread::hardware_concurrency()));
    levelcheck::SearchLimits limits;
    std::string solutions;
    bool showKeys = false;
    std::string trace;
    std::string preview;
    std::vector<levelcheck::Ablation> ablations;
    std::vector<std::string> maps;
};

// The map at the path, with the ideas the command line takes out of it.
// The level, or nullopt with the reason told on the error stream.
std::optional<levelcheck::LevelFile> readLevel(const std::string& path, const Arguments& arguments) {
    std::string error;
    const auto level = levelcheck::LevelFile::read(path, &error);
    if (!level) {
        std::cerr << "levelcheck: " << path << ": " << error << "\n";
        return std::nullopt;
    }
    return level->ablated(arguments.ablations);
}

int usage() {
    std::cerr << "usage: levelcheck [--levels N] [--states N] [--seconds S] [--solutions DIR] [--keys] "
                 "[--dead-ends] [--replay] [--ignore turns|solid:TYPE|remove:TYPE]... [--take TYPE] "
                 "map.tmx...\n";
    return 2;
}

// The row (and, with --keys, the solution) of one level, worked out in a child process.
std::string checkLevel(const levelcheck::LevelFile& level, const Arguments& arguments) {
    const levelcheck::SearchResult result =
        levelcheck::searchLevel(level.text, level.sessionOptions(), arguments.limits);
    std::string text = levelcheck::reportRow(level, result) + "\n";
    if (result.solvable && arguments.showKeys) {
        text += "    keys:";
        for (int key : result.keys)
            text += " " + levelcheck::keyName(key);
        text += "\n";
    }
    if (result.solvable && !arguments.solutions.empty()) {
        const auto recording = levelcheck::recordSolution(level, result.keys);
        if (!recording) return text + "    the solution did not replay to the win\n";
        std::ofstream(arguments.solutions + "/" + level.name + ".txt")
            << levelcheck::recordingText(*recording);
    }
    return text;
}

const char* outcomeName(levelcheck::Outcome outcome) {
    switch (outcome) {
    case levelcheck::Outcome::Settled:
        return "settled";
    case levelcheck::Outcome::Won:
        return "WON";
    case levelcheck::Outcome::Died:
        return "died";
    case levelcheck::Outcome::TimedOut:
        return "timed out";
    }
    return "";
}

int trace(const Arguments& arguments) {
    const auto level = readLevel(arguments.maps.front(), arguments);
    if (!level) return usage();
    levelcheck::LevelSession session(level->text, level->sessionOptions());
    for (const auto& problem : session.host.problems)
        std::cout << "problem: " << problem << "\n";
    std::cout << "start: " << outcomeName(session.start()) << "  " << session.describeState() << "\n";
    std::string rest = arguments.trace;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string name = rest.substr(0, comma);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        const auto key = levelcheck::keyFromName(name);
        if (!key) return usage();
        std::cout << name << ": " << outcomeName(session.press(*key)) << "  " << session.describeState()
                  << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--levels" && hasValue)
            arguments.levelsAtOnce = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--states" && hasValue)
            arguments.limits.maxStates = size_t(std::max(1, std::atoi(argv[++i])));
        else if (arg == "--seconds" && hasValue)
            arguments.limits.maxSeconds = std::atof(argv[++i]);
        else if (arg == "--solutions" && hasValue)
            arguments.solutions = argv[++i];
        else if (arg == "--trace" && hasValue)
            arguments.trace = argv[++i];
        else if (arg == "--preview" && hasValue)
            arguments.preview = argv[++i];
        else if (arg == "--ignore" && hasValue) {
            const auto ablation = levelcheck::Ablation::parse(argv[++i]);
            if (!ablation) return usage();
            arguments.ablations.push_back(*ablation);
        } else if (arg == "--take" && hasValue)
            arguments.limits.mustTake = argv[++i];
        else if (arg == "--dead-ends")
            arguments.limits.exploreAll = true;
        else if (arg == "--replay")
            arguments.limits.replayOnly = true;
        else if (arg == "--keys")
            arguments.showKeys = true;
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            arguments.maps.push_back(arg);
    }
    // A solution of an ablated level is no recording of the level.
    if (arguments.maps.empty() || (!arguments.ablations.empty() && !arguments.solutions.empty()))
        return usage();
    arguments.limits.keys = levelcheck::Ablation::searchKeys(arguments.ablations);

    std::vector<levelcheck::LevelFile> levels;
    if (!arguments.trace.empty()) return trace(arguments);
    if (!arguments.preview.empty()) {
        const auto level = readLevel(arguments.maps.front(), arguments);
        return level && levelcheck::renderPreview(*level, arguments.preview) ? 0 : 1;
    }
    for (const auto& path : arguments.maps) {
        auto level = readLevel(path, arguments);
        if (!level) return 2;
        levels.push_back(std::move(*level));
    }

    // Each level in a child process: the stage and the key router are one per process.
    std::vector<std::string> rows(levels.size());
    std::vector<std::pair<pid_t, int>> running(levels.size(), {-1, -1});
    size_t next = 0, done = 0;
    auto finish = [&](size_t i) {
        std::string text;
        char buffer[4096];
        ssize_t got;
        while ((got = read(running[i].second, buffer, sizeof buffer)) > 0)
            text.append(buffer, size_t(got));
        close(running[i].second);
        waitpid(running[i].first, nullptr, 0);
        rows[i] = text.empty() ? levels[i].name + ": the check crashed\n" : text;
        running[i] = {-1, -1};
        ++done;
    };
    std::cout << levelcheck::reportHeader() << std::endl;
    size_t printed = 0;
    while (done < levels.size()) {
        size_t active = 0;
        for (const auto& child : running)
            if (child.first > 0) ++active;
        if (next < levels.size() && int(active) < arguments.levelsAtOnce) {
            int fds[2];
            if (pipe(fds) != 0) return 2;
            std::cout.flush();
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                // The stage's notes on missing art would drown the table.
                (void)!freopen("/dev/null", "w", stderr);
                const std::string text = checkLevel(levels[next], arguments);
                (void)!write(fds[1], text.data(), text.size());
                _exit(0);
            }
            close(fds[1]);
            running[next++] = {pid, fds[0]};
            continue;
        }
        // Wait for the oldest running level; rows come out in the order of the arguments.
        for (size_t i = 0; i < levels.size(); ++i)
            if (running[i].first > 0) {
                finish(i);
                break;
            }
        while (printed < levels.size() && !rows[printed].empty())
            std::cout << rows[printed++] << std::flush;
    }
    while (printed < levels.size())
        std::cout << rows[printed++];
    bool allSolvable = true;
    for (const auto& row : rows)
        if (row.find(" NO ") != std::string::npos || row.find(" limit ") != std::string::npos ||
            row.find("crashed") != std::string::npos || row.find("did not replay") != std::string::npos)
            allSolvable = false;
    return allSolvable ? 0 : 1;
}
