// The statistics and level-sharing server: serves until SIGINT or SIGTERM.
//   quendle_server --database FILE --login-file FILE [--listen ADDRESS] [--port N] [--bad-words FILE]
#include "platform/LoginFile.h"
#include "server/StatsService.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <map>
#include <string>

namespace {

constexpr const char* USAGE =
    "usage: quendle_server --database FILE --login-file FILE [--listen ADDRESS] [--port N] [--bad-words "
    "FILE]\n"
    "  --database    the SQLite file (created when missing)\n"
    "  --login-file  a file holding one line user:password, the login the game must give\n"
    "  --listen      the address to listen on (127.0.0.1)\n"
    "  --port        the port (8080; 0 picks a free one)\n"
    "  --bad-words   the words no published name may hold, one a line (the list beside the source)\n";

// Reads the arguments in pairs of name and value over a map that starts with the defaults, so an
// option given twice keeps its last value.
std::map<std::string, std::string> options(int argc, char** argv) {
    std::map<std::string, std::string> found = {
        {"--listen", "127.0.0.1"}, {"--port", "8080"}, {"--bad-words", QUENDLE_SERVER_BAD_WORDS}};
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        // The defaults are already keys of the map, so only the two options without a default are
        // named here. With "--port" as the sole argument, i is 1 and argc is 2, so i + 1 >= argc
        // refuses it for want of a value.
        if (i + 1 >= argc || (name != "--database" && !found.contains(name) && name != "--login-file"))
            throw std::invalid_argument("unknown or incomplete option " + name);
        found[name] = argv[i + 1];
    }
    if (!found.contains("--database") || !found.contains("--login-file"))
        throw std::invalid_argument("--database and --login-file are required");
    return found;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const auto given = options(argc, argv);
        quendle_server::ServerConfig config;
        config.listenAddress = given.at("--listen");
        config.port = std::stoi(given.at("--port"));
        config.database = given.at("--database");
        const auto login = platform::LoginFile::read(given.at("--login-file"));
        if (!login) throw std::runtime_error("the login file holds no line user:password");
        config.login = *login;
        config.badWords = quendle_server::BadWords::fromFile(given.at("--bad-words"));

        // The signals are taken by sigwait below, not by a handler, so stopping runs on a normal thread.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        // The mask must be set before the service starts its threads, since new threads inherit
        // it. A thread with SIGTERM unblocked could take the signal's default action and end the
        // process before sigwait sees it.
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        quendle_server::StatsService service(std::move(config));
        const auto counts = service.store().counts();
        // The constructor has already bound the port, so service.port() is the real one even when
        // --port was 0. The config has been moved from, so the address comes from the options.
        std::printf("quendle_server: listening on http://%s:%d (%lld levels, %lld level records, %lld "
                    "achievements)\n",
                    given.at("--listen").c_str(), service.port(), static_cast<long long>(counts.levels),
                    static_cast<long long>(counts.levelRecords), static_cast<long long>(counts.achievements));
        // Flushed so that a program reading the output through a pipe gets the line at once, while
        // main waits in sigwait.
        std::fflush(stdout);
        service.start();
        int received = 0;
        sigwait(&stopSignals, &received);
        service.stop();
    } catch (const std::invalid_argument& wrong) {
        // std::invalid_argument is a std::exception, so its handler has to stand first. std::stoi
        // throws it too for a port such as "abc", which therefore prints the usage and exits with
        // 2.
        std::fprintf(stderr, "quendle_server: %s\n%s", wrong.what(), USAGE);
        return 2;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quendle_server: %s\n", failure.what());
        return 1;
    }
    return 0;
}
