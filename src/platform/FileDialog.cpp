/*
 * Turns each request into zenity options, runs the program and reads the chosen path from its
 * standard output through a pipe. Only a normal exit with status 0 and a non-empty path counts as
 * a choice. Every other outcome, a cancel or a failed start alike, comes back as nullopt.
 */
#include "platform/FileDialog.h"

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// Runs the chooser with these arguments and returns the one line it prints, or nullopt.
std::optional<std::string> choose(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"zenity", "--file-selection"});
    std::vector<char*> argv;
    // These pointers reach into the strings of `arguments`, which must not change until the spawn
    // is done.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int output[2];
    if (pipe(output) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    // The chooser's complaints about the desktop's settings services are no news for the tool's user.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "zenity", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end open, the read loop below would never see the end of
    // the output.
    close(output[1]);
    std::string chosen;
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;)
            chosen.append(buffer, size_t(n));
    }
    close(output[0]);
    int status = 0;
    // Waiting comes after the output is drained, so the child cannot block on a full pipe, and is
    // skipped when no child was started.
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r'))
        chosen.pop_back();
    if (chosen.empty()) return std::nullopt;
    return chosen;
}

} // namespace

std::optional<std::string> FileDialog::open(const Filter& filter) {
    std::string patterns = filter.patterns;
    // Zenity wants spaces between patterns: "*.jpg;*.png" becomes "*.jpg *.png".
    for (char& c : patterns)
        if (c == ';') c = ' ';
    return choose({"--file-filter=" + filter.description + " | " + patterns});
}

std::optional<std::string> FileDialog::save(const std::string& suggestedName) {
    return choose({"--save", "--confirm-overwrite", "--filename=" + suggestedName});
}

} // namespace platform
