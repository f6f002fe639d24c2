#pragma once

#include "../platform/TempFolder.h"
#include "platform/HttpClient.h"
#include "server/StatsService.h"

#include <memory>
#include <string>

// The real statistics server on 127.0.0.1, on a free port, with a fresh database in a temporary folder
// and the login "quendle" / "t3st-login".
class RunningStatsServer {
public:
    static inline const platform::HttpLogin LOGIN = {"quendle", "t3st-login"};

    RunningStatsServer() { start(); }

    // A new server on the same database (a restart), on a new port.
    void restart() {
        service.reset();
        start();
    }
    void stop() { service.reset(); }

    std::string address() const { return "http://127.0.0.1:" + std::to_string(service->port()); }
    quendle_server::LevelStore::Counts counts() const { return service->store().counts(); }

    TempFolder folder;
    std::unique_ptr<quendle_server::StatsService> service;

private:
    void start() {
        quendle_server::ServerConfig config;
        config.database = folder.path / "quendle.db";
        config.login = LOGIN;
        config.badWords = quendle_server::BadWords({"badword", "rude"});
        service = std::make_unique<quendle_server::StatsService>(std::move(config));
        service->start();
    }
};
