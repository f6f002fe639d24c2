// The statistics server under load, and the frame loop beside a hostile one.
//  - ServerList: 100 clients on loopback, each sending 20 list requests over its own connection, to a
//    server holding 200 published levels. Counters: requests per second and the 99th percentile latency.
//  - FrameStepsBesideHugeReply: the game's frame steps while a 50 MB reply streams in (refused past the
//    client's cap). Counter: the slowest step, against the 16.7 ms budget of a 60 Hz frame.
#include "../tests/platform/TempFolder.h"
#include "../tests/support/TmxText.h"
#include "platform/Runtime.h"
#include "puffet/StatsServer.h"
#include "puffet/sharing/LevelSharingProtocol.h"
#include "server/StatsService.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <httplib.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The server is configured with this login and the clients send the same one, so the two sides
// can't drift apart.
const platform::HttpLogin LOGIN = {"bench", "bench-login"};

// The database lives inside the folder, so the caller must keep the folder for as long as the
// service.
std::unique_ptr<quendle_server::StatsService> startServer(const TempFolder& folder) {
    quendle_server::ServerConfig config;
    config.database = folder.path / "bench.db";
    config.login = LOGIN;
    auto service = std::make_unique<quendle_server::StatsService>(std::move(config));
    service->start();
    return service;
}

void ServerList(benchmark::State& state) {
    constexpr int CLIENTS = 100;
    constexpr int REQUESTS_PER_CLIENT = 20;
    // Declared before the service, so it is destroyed after it.
    TempFolder folder;
    auto service = startServer(folder);
    for (int i = 0; i < 200; ++i)
        service->store().publish({"Level " + std::to_string(i), smallLevelTmx(), true, "u", "Author"});

    std::vector<double> latenciesMs;
    double seconds = 0;
    std::atomic<int> failures = 0;
    for (auto _ : state) {
        // One list per client, all created before the threads start. Each thread appends only to
        // its own list, so the latencies need no lock; only the shared failure count is atomic.
        std::vector<std::vector<double>> perClient(CLIENTS);
        const auto start = Clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < CLIENTS; ++c)
            clients.emplace_back([&, c] {
                // The connection opens with the first request, so that request's latency includes
                // connecting.
                httplib::Client client("127.0.0.1", service->port());
                client.set_basic_auth(LOGIN.user, LOGIN.password);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true); // as curl, the game's client, does
                for (int r = 0; r < REQUESTS_PER_CLIENT; ++r) {
                    const auto sent = Clock::now();
                    // Offsets run from 0 to 190 in tens, so even the last request (r = 19) starts
                    // within the 200 published levels. Odd requests sort by plays, even ones by
                    // time.
                    const auto result = client.Post(
                        "/list_levels.php", httplib::Params{{"query", r % 2 ? "countPlayed" : "timestamp"},
                                                            {"order", "DESC"},
                                                            {"offset", std::to_string(r % 20 * 10)}});
                    // A failed request is counted but leaves no latency, so the percentile and the
                    // request rate cover successes only.
                    if (!result || result->status != 200) {
                        ++failures;
                        continue;
                    }
                    perClient[size_t(c)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                }
            });
        // Joining comes before the clock is read and the lists are merged: the time then covers
        // the slowest client, and no thread is still writing.
        for (std::thread& client : clients)
            client.join();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        for (const auto& latencies : perClient)
            latenciesMs.insert(latenciesMs.end(), latencies.begin(), latencies.end());
    }
    std::sort(latenciesMs.begin(), latenciesMs.end());
    // Without a single success there is no latency to index, so the run ends without counters.
    if (latenciesMs.empty()) return;
    state.counters["failed"] = double(failures.load());
    state.counters["requests_per_s"] = double(latenciesMs.size()) / seconds;
    // With all 6000 requests of the three iterations answered, this picks index 5940 of the sorted
    // latencies.
    state.counters["p99_ms"] = latenciesMs[std::min(latenciesMs.size() - 1, latenciesMs.size() * 99 / 100)];
}
// Real time, because the requests run on other threads while this one mostly waits in join.
BENCHMARK(ServerList)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameStepsBesideHugeReply(benchmark::State& state) {
    httplib::Server hostile;
    hostile.Post("/get_level.php", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(50 * 1024 * 1024, '['), "application/json");
    });
    // Binding first makes the port known before the serving thread starts, and the wait below
    // holds the first request back until the server is running.
    const int port = hostile.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { hostile.listen_after_bind(); });
    while (!hostile.is_running())
        std::this_thread::yield();

    platform::Runtime runtime;
    double slowestMs = 0;
    int64_t steps = 0, overBudget = 0;
    for (auto _ : state) {
        puffet::StatsServer::open("http://127.0.0.1:" + std::to_string(port), LOGIN);
        puffet::sharing::LevelSharingProtocol browser;
        browser.viewLevel("any", {});
        // The step count carries over between iterations, so a million is the limit for the whole
        // run and keeps a request that never finishes from looping forever.
        while (puffet::StatsServer::pending() > 0 && steps < 1000000) {
            const auto start = Clock::now();
            // Steps run back to back without waiting for the next frame, so only the work of each
            // step is measured.
            runtime.step();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            slowestMs = std::max(slowestMs, ms);
            // The comparison adds 1 for a step longer than 16.67 ms and 0 otherwise.
            overBudget += ms > 1000.0 / 60;
            ++steps;
        }
    }
    puffet::StatsServer::close();
    // Stopping makes the listening call return. Without it the join below would wait forever.
    hostile.stop();
    serving.join();
    state.counters["slowest_step_ms"] = slowestMs;
    state.counters["steps"] = double(steps);
    state.counters["steps_over_16.7ms"] = double(overBudget);
}
BENCHMARK(FrameStepsBesideHugeReply)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
