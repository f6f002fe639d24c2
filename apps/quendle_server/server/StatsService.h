#pragma once

#include "platform/HttpClient.h"
#include "server/BadWords.h"
#include "server/LevelStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace quendle_server {

struct ServerConfig {
    std::string listenAddress = "127.0.0.1";
    int port = 0; // 0: any free port
    std::filesystem::path database;
    platform::HttpLogin login; // required: user and password both set
    BadWords badWords;
};

// The statistics and level-sharing server: the game's form-encoded POSTs to record_level.php,
// record_achievement.php, is_bad_word.php, upload_level.php, list_levels.php and get_level.php, each
// behind HTTP Basic authentication, every variable checked before anything is stored.
class StatsService {
public:
    static constexpr size_t MAX_BODY_BYTES = 1024 * 1024;
    static constexpr size_t MAX_LEVEL_BYTES = 512 * 1024;
    static constexpr size_t MAX_NAME_BYTES = 64;
    static constexpr int PAGE_SIZE = 10;

    // Opens the database and binds the address; throws std::runtime_error when either fails or the
    // login is incomplete.
    explicit StatsService(ServerConfig config);
    // Stops and waits for the requests under way.
    ~StatsService();

    int port() const { return _port; }
    // Serves on a thread of its own until stop() (or the destructor). Throws std::runtime_error when
    // it does not start listening.
    void start();
    void stop();

    LevelStore& store() { return _store; }

private:
    void _route();

    ServerConfig _config;
    LevelStore _store;
    std::unique_ptr<httplib::Server> _http;
    std::string _expectedAuthorization;
    int _port = 0;
    std::thread _thread;
};

} // namespace quendle_server
